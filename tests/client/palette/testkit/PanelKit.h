/*
 * Builds one of eight drawing panels from its name and lets a table-driven test drive it without
 * knowing its type. makePanel() creates the panel, wrap() gives it an owner and hooks up its
 * messages, and connectColour() adds colour changes for the panels that report them. Signals then
 * land in the AnyPanel's log, colourChanges and order, while gen and show pass calls on to the
 * typed panel.
 */
#pragma once
// Any of the eight drawing-tool panels behind one face, for tables over every panel.
#include "CCirclePanel.h"
#include "CClearPanel.h"
#include "CCoordinatePanel.h"
#include "CEraserPanel.h"
#include "CLinePanel.h"
#include "CPenPanel.h"
#include "CPolygonPanel.h"
#include "CTextPanel.h"
#include "PaletteTestKit.h"

#include <functional>
#include <memory>

namespace palettetest {

// gen, show and the signal lambdas keep raw pointers to the panel or to this struct, so leave it
// at its heap address and do not call them once widget is gone.
struct AnyPanel {
    std::unique_ptr<QWidget> widget;
    std::function<void(bool)> gen;                       // the palette's request (the eraser: with its own size)
    std::function<void(QWidget*, bool)> show;            // OnPanelShow(anchor, nullptr, show)
    std::shared_ptr<MessageLog> log;
    QStringList colourChanges;                           // ColorChanged, where the panel has it
    QStringList order;                                   // "message" and "colour" in the order they came

    QWidget* get() const { return widget.get(); }
};

template <class Panel>
void connectColour(AnyPanel& any, Panel* panel)
{
    // The struct is captured by reference and must stay alive while the panel can emit;
    // makePanel() passes the heap object, not its local unique_ptr.
    QObject::connect(panel, &Panel::ColorChanged, panel, [&any](QString colour) {
        any.colourChanges.append(colour);
        any.order.append(QStringLiteral("colour"));
    });
}

template <class Panel>
std::unique_ptr<AnyPanel> wrap(Panel* panel)
{
    auto any = std::make_unique<AnyPanel>();
    any->widget.reset(panel);
    any->log = std::make_shared<MessageLog>(panel);
    QObject::connect(panel, &Panel::PaletteEventChanged, panel,
                     [a = any.get()](QString, bool) { a->order.append(QStringLiteral("message")); });
    any->show = [panel](QWidget* anchor, bool show) { panel->OnPanelShow(anchor, nullptr, show); };
    return any;
}

// "pen", "text", "polygon", "shape", "line", "coordinate", "eraser", "clear".
inline std::unique_ptr<AnyPanel> makePanel(const QString& kind)
{
    std::unique_ptr<AnyPanel> any;
    if (kind == QLatin1String("eraser")) {
        auto* panel = new CEraserPanel;
        any = wrap(panel);
        // The radius is read when gen is called, so a size changed after makePanel() is the one
        // sent.
        any->gen = [panel](bool select) { panel->GenPaletteMessage(panel->property("m_dwRadius").toInt(), select); };
        return any;
    }
    if (kind == QLatin1String("clear")) {
        auto* panel = new CClearPanel;
        any = wrap(panel);
        any->gen = [panel](bool select) { panel->GenPaletteMessage(select); };
        return any;
    }
    const auto colourPanel = [&any](auto* panel) {
        any = wrap(panel);
        any->gen = [panel](bool select) { panel->GenPaletteMessage(select); };
        connectColour(*any, panel);
    };
    if (kind == QLatin1String("pen"))
        colourPanel(new CPenPanel);
    else if (kind == QLatin1String("text"))
        colourPanel(new CTextPanel);
    else if (kind == QLatin1String("polygon"))
        colourPanel(new CPolygonPanel);
    else if (kind == QLatin1String("shape"))
        colourPanel(new CCirclePanel);
    else if (kind == QLatin1String("line"))
        colourPanel(new CLinePanel);
    else if (kind == QLatin1String("coordinate"))
        colourPanel(new CCoordinatePanel);
    // Still null when no branch knew the kind.
    return any;
}

// Keep these strings equal to the ones makePanel() compares with.
inline QStringList panelKinds()
{
    return {QStringLiteral("pen"), QStringLiteral("text"), QStringLiteral("polygon"), QStringLiteral("shape"),
            QStringLiteral("line"), QStringLiteral("coordinate"), QStringLiteral("eraser"), QStringLiteral("clear")};
}

} // namespace palettetest
