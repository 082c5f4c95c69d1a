// Page side of the client's web channel: messages to the client go through QBridge.invokeMethod,
// the client calls sendMessageToJs({name, data}).
var yqBridge = null;
var yqHandlers = {};
function toQt(action, data) {
  if (yqBridge) yqBridge.invokeMethod("sendMessageToQt", action, typeof data === "string" ? data : JSON.stringify(data || {}));
}
function sendMessageToJs(message) {
  var handler = yqHandlers[message.name];
  if (handler) handler(message.data);
}
function connectBridge(ready) {
  new QWebChannel(qt.webChannelTransport, function (channel) {
    yqBridge = channel.objects.QBridge;
    toQt("onLoadSuccess", {});
    if (ready) ready();
  });
}
