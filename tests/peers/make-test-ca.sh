#!/usr/bin/env bash
# Makes a throw-away certificate authority and a server certificate for 127.0.0.1 and localhost
# in the folder given: ca.pem (trust this), server.pem and server.key (for the test servers).
set -euo pipefail
dir=$1
mkdir -p "$dir"
cd "$dir"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=yq test ca" \
  -keyout ca.key -out ca.pem -addext "basicConstraints=critical,CA:TRUE" \
  -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" -keyout server.key -out server.csr 2>/dev/null
cat > server.ext <<'EXT'
basicConstraints=CA:FALSE
keyUsage=critical,digitalSignature,keyEncipherment
extendedKeyUsage=serverAuth
subjectAltName=IP:127.0.0.1,DNS:localhost
EXT
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 \
  -extfile server.ext -out server.pem 2>/dev/null
# Trusted, but for another host name: the client must refuse it for 127.0.0.1.
openssl req -newkey rsa:2048 -nodes -subj "/CN=other.example" -keyout wrongname.key -out wrongname.csr 2>/dev/null
sed 's/^subjectAltName=.*/subjectAltName=DNS:other.example/' server.ext > wrongname.ext
openssl x509 -req -in wrongname.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 \
  -extfile wrongname.ext -out wrongname.pem 2>/dev/null
# Trusted and made out to 127.0.0.1, but expired: its validity ended a day before it began.
openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" -keyout expired.key -out expired.csr 2>/dev/null
openssl x509 -req -in expired.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days -1 \
  -extfile server.ext -out expired.pem 2>/dev/null
# A second authority nobody trusts, for the negative TLS case.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=127.0.0.1" \
  -keyout stranger.key -out stranger.pem -addext "subjectAltName=IP:127.0.0.1" 2>/dev/null
echo ok
