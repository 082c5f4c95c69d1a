// Every window, panel and dialog the program makes, opened through its own openers (the classroom
// window of each role against the scripted room server, the managers', the lobby's, the device
// check's and the recording room's), in real windows under Xvfb: every text a widget paints whose
// characters are in the icon font's range is painted in the icon family, at the pixel size the code
// gave its glyph widget. A label or button that shows a glyph without being a glyph widget is a
// fault too: a panel's style sheet reaches its font. The family read is the one the text is painted
// in, not the font that happens to draw it on this machine.
#include "ActivitiesSeatServices.h"
#include "CAnswerMachineManager.h"
#include "CBriefCoveredMsgWidget.h"
#include "CCameraDisplayWidget.h"
#include "CClientUpdate.h"
#include "CCommonSearchEdit.h"
#include "CCoursePanel.h"
#include "CCoveredMsgWidget.h"
#include "CDovivavMainWindow.h"
#include "CDovivavStudyRoomWindow.h"
#include "CGroupRoomManager.h"
#include "CHandsupToolWidget.h"
#include "ClassroomExamRecords.h"
#include "ClassroomExamServices.h"
#include "ClassroomPkSeams.h"
#include "ClassroomPlayerServices.h"
#include "ClassroomProgramHooks.h"
#include "ClassroomRoomFixture.h"
#include "ClassroomRosterSupport.h"
#include "ClassroomSeatServices.h"
#include "ClassroomStudentsHooks.h"
#include "ClassroomTestSupport.h"
#include "CMediaPlayerManager.h"
#include "CMicroLectureSetting.h"
#include "CMusterRosterManager.h"
#include "CPaletteWidget.h"
#include "CScreenShotManager.h"
#include "CSlideMsgWidget.h"
#include "CSocketControl.h"
#include "CSpecificRedPackets.h"
#include "CStudentHeadItem.h"
#include "CStudentListWidget.h"
#include "CStudentSearchItem.h"
#include "CStudentSearchListWidget.h"
#include "CStudentSearchWidget.h"
#include "CStudentToolsWidget.h"
#include "CStudyRoomManager.h"
#include "CTableMicController.h"
#include "CTeamClassSocket.h"
#include "CTeamRankManager.h"
#include "TeamEntryWindow.h"
#include "CTipsButton.h"
#include "CToastMessage.h"
#include "CToolPanel.h"
#include "CVideoPKManager.h"
#include "CYavClientControl.h"
#include "CYavWindow.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "DeviceCheckFrameView.h"
#include "DeviceCheckSetup.h"
#include "FeatureRecords.h"
#include "FormHelpCenter.h"
#include "IconGlyph.h"
#include "RoomRequestRecords.h"
#include "RoomsExamServices.h"
#include "RoomsSeatServices.h"
#include "SocketEventRecords.h"
#include "SocketRecords.h"
#include "StudentsSeatSeams.h"
#include "Uifeatures.h"
#include "VideoPKRecords.h"
#include "WebEngineTestSupport.h"
#include "YavClientGlobal.h"
#include "YavClientHooks.h"
#include "YavClientPageTips.h"
#include "YqHelpRecords.h"
#include "paintedtexts/YqPaintedTexts.h"

#include <QAbstractButton>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QCheckBox>
#include <QTextDocument>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTranslator>
#include <QtTest>

#include <cstdlib>
#include <cxxabi.h>
#include <functional>
#include <typeinfo>
#include <vector>

namespace {

// The classroom window's role; a big lesson's teacher sees the tutors' classes in the roster.
enum class Role { None, Teacher, BigLessonTeacher, Tutor, Student };

// Both teacher roles sign in under the same name: what tells a big lesson's teacher apart is the
// classType that useWindow() sets. The row names of the tests are built from this too, so they add
// their own words for the big lesson. None gives a null string, which callers keep from signing in
// with.
QString roleName(Role role)
{
    switch (role) {
    case Role::Teacher:
    case Role::BigLessonTeacher: return QStringLiteral("TEACHER");
    case Role::Tutor: return QStringLiteral("TUTOR");
    case Role::Student: return QStringLiteral("STUDENT");
    // There is no default label, so a compiler that checks enum switches can point here when a
    // role is added. None leaves the switch and reaches the null string below.
    case Role::None: break;
    }
    return QString();
}

// The widget's own class, also for a class without Q_OBJECT.
QString typeName(const QWidget* widget)
{
    // typeid on the dereferenced pointer gives the dynamic class, because QWidget is polymorphic.
    // The meta object would name the nearest base that has Q_OBJECT, and two such classes would
    // then look alike in a fault line.
    const char* mangled = typeid(*widget).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // If demangling fails the mangled name is used, so a line still names something. The QString
    // copies the characters before the buffer is freed; __cxa_demangle allocates it with malloc,
    // hence std::free, which accepts null.
    const QString name = QString::fromLatin1(status == 0 && plain ? plain : mangled);
    std::free(plain);
    return name;
}

// Gives "CToastMessage" for an unnamed widget and "QPushButton#btBack" for a named one. No address
// or counter goes in, so the same widget reads the same in two runs: recordPlaces() uses this text
// as the key by which placeChanges() pairs windows.
QString describe(const QWidget* widget)
{
    QString name = typeName(widget);
    if (!widget->objectName().isEmpty())
        name += QLatin1Char('#') + widget->objectName();
    return name;
}

// "Top > panel > button", from the window down.
QString pathOf(const QWidget* widget)
{
    QStringList parts;
    // The window itself is added before the loop stops at it. A dialog whose parent is the
    // classroom window therefore starts its own path, and the same widget gets the same path
    // whether it was reached from the dialog or from the dialog's parent.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        parts.prepend(describe(w));
        if (w->isWindow())
            break;
    }
    return parts.join(QStringLiteral(" > "));
}

// Lists the icon characters of a text and leaves the rest out, since private code points print as
// nothing useful in a log. With U+E6A1 in the icon range, a text of that character followed by "A"
// gives "U+E6A1"; the width of 4 and the '0' fill keep four digits.
QString codePoints(const QString& text)
{
    QStringList codes;
    for (const QChar c : text)
        if (YqPaintedTexts::isIconText(QString(c)))
            codes << QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return codes.join(QLatin1Char(' '));
}

// Widgets that draw through the GPU or a web engine: no text items to read, and slow to render.
bool paintsElsewhere(const QWidget* widget)
{
    // The classes are matched by name through the meta object, so this source needs no header of
    // those modules, and subclasses count as well.
    return widget->inherits("QOpenGLWidget") || widget->inherits("QQuickWidget") || widget->inherits("QWebEngineView");
}

// The widget itself is tested first, then its parents to the very top. Unlike pathOf() the climb
// does not stop at a window, so a pop-up whose parent chain holds a web view is left out too.
bool underElsewherePainter(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (paintsElsewhere(w))
            return true;
    return false;
}

// What one case gathers over its looks. It is replaced by an empty one before an opening runs, so
// faults belong to a single row; everyGlyphInTheIconFont() adds the types to m_types before the
// next row clears them.
struct Walk {
    QStringList faults;  // one line per place, as the user would see it
    QSet<QString> types; // the classes (and base classes) of every visible widget
};

// Every visible widget of every visible window paints itself alone; each icon text it paints
// is checked against its glyph widget's size and the icon family.
// Waits until a widget of @p className is visible in a shown window: what a room answer or a
// reply shows comes later on a loaded machine.
bool waitShown(const char* className, int timeoutMs = 15000)
{
    // qWaitFor() keeps the event loop running between tries, so the replies waited for can arrive.
    // Time running out gives false, which the cases turn into their failure text.
    return QTest::qWaitFor([className] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            // The search covers children at any depth, and a window that has a parent widget is
            // found through that parent. inherits() lets a subclass of the named class count.
            const QList<QWidget*> widgets = top->findChildren<QWidget*>();
            for (QWidget* widget : widgets)
                if (widget->isVisible() && widget->inherits(className))
                    return true;
        }
        return false;
    }, timeoutMs);
}

// Called from look() in the Glyphs mode. It adds to what earlier looks of the same case found, so
// a case may show several states one after the other and still report them together.
void walkWindows(Walk& walk)
{
    // Just the family is read from this font, so the size of 0 passed here plays no part. Sizes
    // are compared with what each glyph widget was asked to show.
    const QString iconFamily = YavClientGlobal::getIconFont(0).family();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        // findChildren() does not return the object it starts from, so the window is put in by
        // hand. A dialog with a parent is met twice, as a child and as a top-level widget; both
        // visits give the same path, and the check before adding a fault keeps one line.
        QList<QWidget*> widgets{top};
        widgets += top->findChildren<QWidget*>();
        for (QWidget* widget : qAsConst(widgets)) {
            if (!widget->isVisible() || underElsewherePainter(widget))
                continue;
            // Two sources of names: typeName() knows classes without Q_OBJECT, and the meta
            // objects add the bases. A base whose source makes the glyphs thus counts as seen when
            // a subclass is on screen, which everyClassThatShowsGlyphsWasOnScreen() relies on.
            walk.types.insert(typeName(widget));
            for (const QMetaObject* meta = widget->metaObject(); meta; meta = meta->superClass())
                walk.types.insert(QString::fromLatin1(meta->className()));
            // A size above 0 marks a glyph widget and is the size its code gave it. Anything else
            // has no size to compare with.
            const int asked = IconGlyph::pixelSize(widget);
            const bool textWidget = qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget);
            for (const YqPaintedTexts::Text& text : YqPaintedTexts::ofItself(widget)) {
                if (!YqPaintedTexts::isIconText(text.text))
                    continue;
                QString fault;
                const QString painted = QStringLiteral("%1 painted in \"%2\" at %3 px")
                                            .arg(codePoints(text.text), text.family)
                                            .arg(text.pixelSize);
                // A glyph widget must match in both family and size. Asked for 16, a glyph painted
                // in the icon family at 16 px passes and one at 14 px is reported with both sizes.
                // asked is above 0 here, so qFuzzyCompare(), which is relative and poor near zero,
                // is used where it works.
                if (asked > 0) {
                    if (text.family != iconFamily || !qFuzzyCompare(text.pixelSize, qreal(asked)))
                        fault = QStringLiteral("%1, asked \"%2\" at %3 px").arg(painted, iconFamily).arg(asked);
                } else if (textWidget) {
                    // The family is not looked at in this branch: a plain label or button is
                    // reported even when its glyph happens to come out in the icon font, since a
                    // style sheet can change that at any time.
                    fault = QStringLiteral("%1 by a %2 that is not a glyph widget").arg(painted, typeName(widget));
                } else if (text.family != iconFamily) {
                    // Widgets that paint their own glyphs, such as item views or custom panels,
                    // have no recorded size, so the family is the one thing that can be checked.
                    fault = QStringLiteral("%1, asked \"%2\"").arg(painted, iconFamily);
                }
                if (fault.isEmpty())
                    continue;
                const QString line = pathOf(widget) + QStringLiteral(": ") + fault;
                // look() runs several times in most cases with much of the window unchanged, so
                // the same fault would otherwise be listed once per look.
                if (!walk.faults.contains(line))
                    walk.faults << line;
            }
        }
    }
}

// The lesson's two groups, every student in the class of tutor "t-a".
StudentPage* twoGroups()
{
    // The qualified call reaches the fixture's function of the same name; without the namespace it
    // would call itself. The students are changed in place through their pointers. "t-a" is the id
    // of the first tutor that the class-view case sends, which is what ties these students to a
    // tutor there.
    StudentPage* page = classroomtest::twoGroups();
    for (StudentGroup& group : page->studentGroups)
        for (YqUserInfo* user : group.students)
            user->tutorId = QStringLiteral("t-a");
    return page;
}

// The event is delivered at once and lives on the stack, which sendEvent() allows because it takes
// no ownership. It carries a type and no pointer position, and the real pointer stays where it
// was, so a Leave has to be sent by hand after an Enter.
void sendEnter(QWidget* widget, QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(widget, &event);
}

// What the plain-state rules of @p sheet (no :hover, :checked...) that reach a widget through one
// of @p selectors say of its background: 1 transparent, 0 another background, -1 nothing.
int sheetBackground(const QString& sheet, const QStringList& selectors)
{
    // Capture 1 is the selector list and capture 2 the declarations: "QLabel, QPushButton { color:
    // red }" gives "QLabel, QPushButton " and " color: red ".
    static const QRegularExpression rule(QStringLiteral("([^{}]*)\\{([^}]*)\\}"));
    // Takes "background:" and "background-color:" with the value up to the next semicolon.
    // "background-image:" does not match, so a picture alone says nothing about transparency.
    static const QRegularExpression background(QStringLiteral("background(?:-color)?\\s*:\\s*([^;]+)"));
    // The last declaration wins, as in a style sheet: "background: red; background-color:
    // transparent" gives 1. The value has to be the bare word, so "transparent url(x)" counts as
    // another background and gives 0.
    const auto says = [](const QString& declarations) {
        int said = -1;
        for (auto it = background.globalMatch(declarations); it.hasNext();)
            said = it.next().captured(1).trimmed() == QLatin1String("transparent") ? 1 : 0;
        return said;
    };
    // A sheet without a brace is a plain list of declarations for the widget it is set on, so
    // there are no selectors to match.
    if (!sheet.contains(QLatin1Char('{')))
        return says(sheet);
    int said = -1;
    // Rules are read in the order written and a later match replaces an earlier one; specificity
    // is not weighed. "QPushButton{background:transparent} QPushButton:hover{background:red}"
    // gives 1, because the second rule is for a state.
    for (auto it = rule.globalMatch(sheet); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const int here = says(match.captured(2));
        // A rule that does not mention the background must not wipe out what an earlier one said.
        if (here < 0)
            continue;
        for (QString selector : match.captured(1).split(QLatin1Char(','))) {
            selector = selector.trimmed();
            // The colon covers states such as :hover and sub-controls such as ::menu-indicator.
            // Neither describes the button at rest.
            if (selector.contains(QLatin1Char(':')))
                continue;
            // The last part of a descendant selector is the one that names the styled widget:
            // "QWidget QPushButton#btBack" is compared as "QPushButton#btBack". SectionSkipEmpty
            // keeps doubled spaces from yielding an empty part.
            if (selectors.contains(selector.section(QLatin1Char(' '), -1, -1, QString::SectionSkipEmpty)))
                said = here;
        }
    }
    return said;
}

// True when the style sheets reaching the button, its own first, say that its background is
// transparent.
bool styledTransparent(const QAbstractButton* button)
{
    // Builds the selector forms that can name this button. A QPushButton called btBack gets "*",
    // "QPushButton", "QPushButton#btBack", the same pair for QAbstractButton, QWidget and QObject,
    // and "#btBack". sheetBackground() compares whole strings, so a form that is not listed here
    // does not match.
    QStringList selectors{QStringLiteral("*")};
    for (const QMetaObject* meta = button->metaObject(); meta; meta = meta->superClass()) {
        const QString name = QString::fromLatin1(meta->className());
        selectors << name;
        if (!button->objectName().isEmpty())
            selectors << name + QLatin1Char('#') + button->objectName();
    }
    if (!button->objectName().isEmpty())
        selectors << QLatin1Char('#') + button->objectName();
    // Declarations without a selector reach the widget's children too, as a "*" rule.
    for (const QWidget* w = button; w; w = w->parentWidget()) {
        // The nearest sheet that says something about the background decides, and a parent's sheet
        // is asked only when the nearer ones give -1. A button whose own sheet paints it red is
        // thus not transparent even if its panel's sheet makes buttons so.
        const int said = sheetBackground(w->styleSheet(), selectors);
        if (said >= 0)
            return said == 1;
        if (w->isWindow())
            break;
    }
    // Nothing said up to the window: the button keeps its ordinary look, and the black-box test
    // does not apply to it.
    return false;
}

// The share of the 1-pixel ring inside a widget rendered alone (no background, no children) that
// is painted opaque near-black: a button drawn as the native style's bevel with a transparent
// palette, not the empty box its sheet asks for.
double blackRing(QWidget* widget)
{
    // Below 6 px a side the ring would be most of the widget, so it says little about a box. At 6
    // x 6 the ring is 12 pixels: 4 along the top, 4 along the bottom and 2 on each side. The limit
    // also keeps empty sizes away from QImage and from the division at the end.
    if (widget->width() < 6 || widget->height() < 6)
        return 0;
    // A new QImage holds undefined pixels, so it is cleared first; what stays transparent
    // afterwards is what the button did not paint.
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The empty flags replace the default ones, which would draw the window background and the
    // children. Either could cover the ring or darken it with something that is not the button's
    // own drawing.
    widget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    int ring = 0;
    int black = 0;
    const auto look = [&](int x, int y) {
        const QRgb p = image.pixel(x, y);
        ++ring;
        // The alpha test is what separates a black box from an empty one: an untouched pixel also
        // has red, green and blue of 0, but its alpha is 0. The limits of 200 and 40 let slightly
        // blended or dark grey edges count as black.
        black += qAlpha(p) > 200 && qRed(p) < 40 && qGreen(p) < 40 && qBlue(p) < 40;
    };
    // The ring lies one pixel in from the border. The rows are taken whole here, and the columns
    // below start at 2 and end one earlier, so no corner is counted twice.
    for (int x = 1; x < image.width() - 1; ++x) {
        look(x, 1);
        look(x, image.height() - 2);
    }
    for (int y = 2; y < image.height() - 2; ++y) {
        look(1, y);
        look(image.width() - 2, y);
    }
    return ring ? double(black) / ring : 0;
}

// Called from look() in the Transparency mode. Two conditions make a fault: a style sheet asks for
// a transparent background, and the button rendered alone still shows a black edge. Buttons
// without such a sheet are passed over before any rendering, which is the slow part.
void walkTransparentButtons(Walk& walk)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (QAbstractButton* button : top->findChildren<QAbstractButton*>()) {
            if (!button->isVisible() || underElsewherePainter(button) || !styledTransparent(button))
                continue;
            walk.types.insert(typeName(button));
            const double share = blackRing(button);
            // Half of the ring is the limit, so dark text or an icon touching the edge is not
            // taken for a box. A 100 x 30 button has a ring of 2 x 98 + 2 x 26 = 248 pixels, and
            // 124 black ones are enough to be reported as 50 %.
            if (share < 0.5)
                continue;
            const QString line = QStringLiteral("%1 \"%2\": styled transparent, drawn on a black box (%3 % of its edge)")
                                     .arg(pathOf(button), button->text())
                                     .arg(qRound(share * 100));
            if (!walk.faults.contains(line))
                walk.faults << line;
        }
    }
}

// What a text widget has for its text: the width of its contents box, -1 for none.
int textRoom(QWidget* widget)
{
    // QLabel keeps its margin on both sides and its indent on one. A contents box of 100 px with a
    // margin of 4 and an indent of 6 leaves 100 - 8 - 6 = 86. The indent is negative when it is
    // not set, so it is cut off at 0 rather than adding room.
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->contentsRect().width() - 2 * qMax(0, label->margin()) - qMax(0, label->indent());
    auto* button = qobject_cast<QAbstractButton*>(widget);
    // -1 means that this widget has no text of its own to measure; walkClippedTexts() passes over
    // such a result.
    if (!button)
        return -1;
    // initFrom() copies the widget's rectangle, state and font metrics, from which the style works
    // out the contents area. Check boxes and radio buttons have their own sub-elements because the
    // indicator takes part of the width; other buttons are measured like push buttons.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<QRadioButton*>(button))
        contents = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<QCheckBox*>(button))
        contents = QStyle::SE_CheckBoxContents;
    // The button is passed along with the option so that a style-sheet style can find the rules
    // for it and take padding and borders into account.
    QRect room = button->style()->subElementRect(contents, &option, button);
    // The contents area of a push button holds icon and text together, so the icon's width and a
    // gap of 4 px are taken off. Contents of 120 px with a 16 px icon leave 100 px for the text.
    if (auto* push = qobject_cast<QPushButton*>(button); push && !push->icon().isNull())
        room.setWidth(room.width() - push->iconSize().width() - 4);
    return room.width();
}

// Labels and buttons whose one-line text is wider than the room their size leaves it.
void walkClippedTexts(Walk& walk)
{
    // A text set just now is measured once its layout has given it its size.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (QWidget* widget : top->findChildren<QWidget*>()) {
            // The text of a glyph widget is an icon character, not words; its font and size are
            // what walkWindows() looks at.
            if (!widget->isVisible() || underElsewherePainter(widget) || IconGlyph::pixelSize(widget) > 0)
                continue;
            QString text;
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                // An elided label paints its start and "…" itself.
                if (label->wordWrap() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text())
                    || label->inherits("CElidedLabel"))
                    continue;
                text = label->text();
            } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                text = button->text();
            }
            // The '&' of a shortcut is not drawn, so measuring it would make the text seem wider
            // than it is.
            text.remove(QLatin1Char('&'));
            // A widget that is neither label nor button leaves the text empty and ends here. Text
            // with line breaks is left out because horizontalAdvance() would add its lines up into
            // one long line.
            if (text.trimmed().isEmpty() || text.contains(QLatin1Char('\n')) || YqPaintedTexts::isIconText(text))
                continue;
            const int room = textRoom(widget);
            const int needed = widget->fontMetrics().horizontalAdvance(text);
            // Text that fills its room exactly still fits: 80 px in 80 px passes, while 81 px in
            // 80 px is reported.
            if (room < 0 || needed <= room)
                continue;
            walk.types.insert(typeName(widget));
            const QString line = QStringLiteral("%1 \"%2\": %3 px of text in %4 px").arg(pathOf(widget), text).arg(needed).arg(room);
            if (!walk.faults.contains(line))
                walk.faults << line;
        }
    }
}

} // namespace

// One table of openings serves four checks. A data row holds an index into openings(); the
// opening's function shows its windows and calls look() whenever a state is ready, and look() does
// whatever m_check says. A new window therefore needs one entry in an ...Openings() function to be
// covered by the tests that use the table. The openings share one classroom window per role and
// the program's singletons, so an entry has to undo what it changes there.
class TestAppGlyphs : public QObject
{
    Q_OBJECT
public:
    // One window, panel or dialog (or a few of one kind): opened, looked at (look()), closed.
    // Returns why it could not be opened, empty when it was.
    using Run = std::function<QString(TestAppGlyphs*)>;
    // run gets the test object as an argument instead of capturing it, because the table is static
    // and outlives no particular test object. A non-empty result from it fails the row.
    struct Opening {
        QString name;
        Role role; // the classroom window it needs, None for none
        Run run;
    };

private slots:
    // Qt Test calls the slots in the order they are declared here, and the last-but-three group of
    // tests depends on nothing but this set-up.
    void initTestCase();
    void cleanupTestCase();
    void everyGlyphInTheIconFont_data();
    void everyGlyphInTheIconFont();
    // Needs the types that everyGlyphInTheIconFont() has gathered in m_types, so it has to stay
    // declared after it. Run by itself from the command line it finds m_types empty and reports
    // the sources as not shown.
    void everyClassThatShowsGlyphsWasOnScreen();
    // The same windows over a classroom window away from the screen's origin: each keeps its
    // place relative to the classroom window.
    void everyWindowKeepsItsPlaceOverTheClassroom_data();
    void everyWindowKeepsItsPlaceOverTheClassroom();
    // Every button that a style sheet makes transparent shows what lies behind it.
    void transparentButtonsShowWhatIsBehind_data();
    void transparentButtonsShowWhatIsBehind();
    // In the program's language, no one-line text of a label or button is wider than its room.
    void textsFitTheirWidgets_data();
    void textsFitTheirWidgets();

private:
    // The position in this list is what the data rows store, so the list is built once and does
    // not change while the tests run.
    static const std::vector<Opening>& openings();
    static std::vector<Opening> classroomOpenings();
    static std::vector<Opening> teacherOpenings();
    static std::vector<Opening> studentOpenings();
    static std::vector<Opening> rosterOpenings();
    static std::vector<Opening> moreTeacherOpenings();
    static std::vector<Opening> outsideOpenings();
    QString useWindow(Role role);
    void dropWindow();
    // Runs an opening in a fresh classroom window of its role placed at @p origin; empty when it
    // ran, else why not.
    QString runAt(const Opening& opening, const QPoint& origin);
    // Every visible window but the classroom window, its place relative to the classroom window.
    void recordPlaces();
    // The windows of two runs' records whose places differ.
    static QStringList placeChanges(const QStringList& before, const QStringList& after);
    // Runs an opening (in a new classroom window when @p freshWindow) with look() doing @p check;
    // empty when it ran and found nothing, else what failed.
    enum class Check;
    QString walkOpening(int index, Check check, bool freshWindow);
    // Checks every visible window once the events of the last step have run.
    void look(int settleMs = 30);
    // Closes the windows a case left open (the classroom window stays).
    void closeLeftovers();
    // Null while no classroom window exists, which is the case in openings with Role::None and
    // after dropWindow().
    CDovivavMainWindow* window() const { return m_window; }
    void send(SignalEventType code, void* payload = nullptr, int status = 0, const QString& text = QString());

    classroomtest::RoomFixture m_room;
    // A QPointer because a case can make the window go away by itself; the pointer then turns null
    // and useWindow() makes another one instead of using a deleted object.
    QPointer<CDovivavMainWindow> m_window;
    // Counts together with m_window: useWindow() reuses the window when it is alive and this role
    // matches.
    Role m_role = Role::None;
    Walk m_case;             // the case running
    QSet<QString> m_types;   // every class on screen in any case
    // What look() checks.
    enum class Check { Glyphs, Places, Transparency, Clipping };
    // Glyphs is the resting value. everyGlyphInTheIconFont() does not set it, so a test that uses
    // another check has to put it back, also when it fails.
    Check m_check = Check::Glyphs;
    QPoint m_origin;         // where useWindow() puts the classroom window
    QStringList m_places;    // recordPlaces(), in the order of the looks
    // Number of looks since runAt() began, part of the key of a recorded place.
    int m_looks = 0;
    bool m_connected = false; // the room's connection opened and its end not reported yet
};

void TestAppGlyphs::initTestCase()
{
    // The fixture's calls return a text that is empty on success and otherwise says what went
    // wrong, the same convention as the openings use.
    const QString failed = m_room.start(this);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    classroomtest::installWhatMainInstalls();
    CYavWindow::setNetworkDetection(&m_room.detection);
    YavClientGlobal::initIconFont();
    // Connected before the room is entered, so the opening of the first connection is seen.
    // m_connected follows what has been reported, which can lag behind the socket's real state;
    // dropWindow() waits on exactly that difference.
    connect(CSocketControl::instance(), &CSocketControl::sigSignalResponse, this, [this](SignalEventType code) {
        if (code == SE_CONNECTION_OPEN || code == SE_SOCKET_OPEN)
            m_connected = true;
        else if (code == SE_CONNECTION_CLOSED || code == SE_CONNECTION_FAILED)
            m_connected = false;
    });
    // The room's group allocation is left unanswered; its time-out (15 s, within the walk on a
    // slow machine) asks the road again, and an empty road answer would end the class.
    const QString notEntered = m_room.enterRoomForTheTestsLesson();
    QVERIFY2(notEntered.isEmpty(), qPrintable(notEntered));
}

void TestAppGlyphs::cleanupTestCase()
{
    // The window goes first, while the server can still answer and the end of its connection can
    // be reported. Then the socket is closed, and the server it talks to is stopped last.
    dropWindow();
    CSocketControl::instance()->quit(11);
    m_room.server.stop();
}

void TestAppGlyphs::dropWindow()
{
    // A window may have left its room (a box's close is to leave the classroom, in the case or
    // in the clean-up here); the end of that connection is reported later, and must not reach
    // the next window as the end of its own.
    closeLeftovers();
    // Deleting a null pointer does nothing, so this may be called with no window, and the QPointer
    // clears itself when the window is gone.
    delete m_window.data();
    m_role = Role::None;
    // Objects that the window's end has handed to deleteLater() are destroyed here, not during the
    // next window's life.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A window deleted in its room leaves the connection to the next one, which takes it over.
    if (m_connected && !CSocketControl::instance()->isSocketOpened() && !QTest::qWaitFor([this] { return !m_connected; }, 3000))
        qWarning("the end of the left room's connection was not reported within 3 s");
}

// The classroom window of that role, made when the role changes.
QString TestAppGlyphs::useWindow(Role role)
{
    // The place is not compared, so a window that is reused stays where it was. runAt() drops the
    // window first for that reason: m_origin takes effect only when a window is made.
    if (m_window && m_role == role)
        return QString();
    dropWindow();
    CYqYavCore* core = CYqYavCore::instance();
    // Sign-in, lesson state and screen size are put in place before the window is constructed, so
    // whatever it reads at its start is already that role's.
    classroomtest::signInAs(roleName(role));
    // This is the difference between the two teacher roles, which sign in alike: classType 0 for a
    // big lesson and 2 for the rest.
    core->courseInfo.classType = role == Role::BigLessonTeacher ? 0 : 2;
    core->courseInfo.progress = QStringLiteral("IN_LESSON");
    core->courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
    classroomtest::useScreen(QSize(1366, 768));
    // The lobby's case ends the program's controller, and its backend client with it.
    if (!CYqNetworkRequest::instance())
        new CYqNetworkRequest(this);
    m_window = new CDovivavMainWindow();
    m_window->move(m_origin);
    m_window->show();
    // On failure m_role is still None from dropWindow(), so the half-shown window is not reused:
    // the next call with a role drops it and tries again.
    if (!QTest::qWaitForWindowExposed(m_window))
        return QStringLiteral("the classroom window was not exposed");
    m_role = role;
    return QString();
}

void TestAppGlyphs::send(SignalEventType code, void* payload, int status, const QString& text)
{
    // The answer goes straight into the window's handler, without the socket and its signal, so it
    // takes effect before the call returns and m_connected is not touched. It needs a classroom
    // window, hence a role other than None. Note that text and payload change places between the
    // two signatures.
    m_window->onSignalResponse(code, text, status, payload);
}

void TestAppGlyphs::look(int settleMs)
{
    // qWait() runs the event loop, so layouts, paints and queued answers of the last step are done
    // before the windows are checked. With 0 they are looked at as they are, for pop-ups that
    // would close in the meantime.
    if (settleMs > 0)
        QTest::qWait(settleMs);
    switch (m_check) {
    case Check::Glyphs: walkWindows(m_case); break;
    case Check::Places: recordPlaces(); break;
    case Check::Transparency: walkTransparentButtons(m_case); break;
    case Check::Clipping: walkClippedTexts(m_case); break;
    }
    // Counted after the check, so the first look of a run is number 0.
    ++m_looks;
}

void TestAppGlyphs::recordPlaces()
{
    // Places are relative to the classroom window; without one there is nothing to measure from.
    if (!m_window)
        return;
    // Both this and the other windows' geometry leave the window frame out, so the two can be
    // subtracted.
    const QPoint classroom = m_window->geometry().topLeft();
    QStringList here;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // Toasts slide in from the window's top edge: no place to compare while they move. A
        // window over the whole screen (the screenshot's) belongs to the screen.
        if (!top->isVisible() || top == m_window.data() || qobject_cast<CToastMessage*>(top)
            || (top->screen() && top->geometry() == top->screen()->geometry()))
            continue;
        // With the classroom window at (260, 150), a dialog at (560, 350) gives (300, 200), the
        // same as a dialog at (300, 200) over a classroom window at the origin.
        const QRect place = top->geometry().translated(-classroom);
        // The tab splits the line into a key (look number and window) and a place; placeChanges()
        // cuts at that tab. The look number keeps apart the places one window takes in different
        // steps of a case.
        here << QStringLiteral("look %1: %2\t(%3, %4) %5 x %6")
                    .arg(m_looks)
                    .arg(describe(top))
                    .arg(place.x())
                    .arg(place.y())
                    .arg(place.width())
                    .arg(place.height());
    }
    // The order of topLevelWidgets() is not defined, so the lines of one look are sorted; the
    // looks themselves stay in sequence.
    std::sort(here.begin(), here.end());
    m_places += here;
}

QStringList TestAppGlyphs::placeChanges(const QStringList& before, const QStringList& after)
{
    // Windows on screen in one run only (a late answer, a timed overlay) are no places to compare.
    QMultiMap<QString, QString> moved;
    // A multimap, because two windows of the same class and name in one look share a key.
    for (const QString& line : after)
        moved.insert(line.section(QLatin1Char('\t'), 0, 0), line.section(QLatin1Char('\t'), 1));
    QStringList changes;
    for (const QString& line : before) {
        const QString window = line.section(QLatin1Char('\t'), 0, 0);
        const QString place = line.section(QLatin1Char('\t'), 1);
        const QStringList there = moved.values(window);
        // A place counts as kept when one of the windows under that key has it. With "(300, 200)
        // 400 x 300" in the first run and "(40, 50) 400 x 300" alone in the second, the window is
        // reported; with both places in the second run it is not.
        if (!there.isEmpty() && !there.contains(place))
            changes << QStringLiteral("%1 at %2 over the classroom window at the origin, at %3 over the moved one")
                           .arg(window, place, there.join(QStringLiteral(" or ")));
    }
    return changes;
}

QString TestAppGlyphs::runAt(const Opening& opening, const QPoint& origin)
{
    // A window left from an earlier case would keep its old position, so the run starts without
    // one and useWindow() creates it at the new origin.
    dropWindow();
    m_origin = origin;
    const QString noWindow = useWindow(opening.role);
    if (!noWindow.isEmpty())
        return noWindow;
    // Both runs of a comparison have to number their looks from 0, or their keys would not match
    // and the places would not be compared.
    m_looks = 0;
    const QString notOpened = opening.run(this);
    closeLeftovers();
    dropWindow();
    // Back to the default, so windows made by later tests stand at the screen's origin.
    m_origin = QPoint();
    return notOpened;
}

void TestAppGlyphs::closeLeftovers()
{
    // The classroom window stays, and so does the box named quitAppMsgBox, whose case closes it by
    // itself. Hidden windows are left alone, because some are kept by their managers and shown
    // again.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top != m_window.data() && top->objectName() != QLatin1String("quitAppMsgBox"))
            top->close();
    // Windows that delete themselves on close do it through a posted event; running it now keeps
    // them out of the next look.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

const std::vector<TestAppGlyphs::Opening>& TestAppGlyphs::openings()
{
    // Built on first use and kept for the program's life. The order of the parts is the order of
    // the rows: neighbours of the same role share a classroom window, which saves making one for
    // each row.
    static const std::vector<Opening> list = [] {
        std::vector<Opening> all;
        for (const std::vector<Opening>& part :
             {classroomOpenings(), rosterOpenings(), teacherOpenings(), moreTeacherOpenings(), studentOpenings(), outsideOpenings()})
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }();
    return list;
}

// ---- the classroom window of each role and what it shows over itself ---------------------------

std::vector<TestAppGlyphs::Opening> TestAppGlyphs::classroomOpenings()
{
    // The same cases for each of the four roles. Their names repeat, and the role that the data
    // functions append makes the row names distinct.
    std::vector<Opening> list;
    for (Role role : {Role::Teacher, Role::BigLessonTeacher, Role::Tutor, Role::Student}) {
        list.push_back({QStringLiteral("classroom window"), role, [](TestAppGlyphs* t) { t->look(); return QString(); }});
        list.push_back({QStringLiteral("covering messages"), role, [](TestAppGlyphs* t) {
            using K = CCoveredMsgWidget::WidgetType;
            for (K kind : {K::TooEarly, K::LoginExpired, K::ChosenLessonEnded, K::LessonEnded, K::NoNetwork, K::LoadFailed,
                           K::Reconnecting, K::EnteringClassroom, K::GoingToGroupRoom}) {
                // The kinds are shown one over the other without hiding in between, so a look also
                // sees the change from one message to the next.
                t->window()->showCoveredMsgWidget(kind, QString());
                t->look();
            }
            // The window may be reused by the next case of this role, so it must not stay covered.
            t->window()->showCoveredMsgWidget(K::Hide, QString());
            return QString();
        }});
        list.push_back({QStringLiteral("sliding messages"), role, [](TestAppGlyphs* t) {
            using K = CSlideMsgWidget::WidgetType;
            for (K kind : {K::NetworkPoor, K::NetworkFair, K::CallTrouble, K::DeviceTrouble, K::ConnectHelp, K::AnswerTimeExceeded,
                           K::YqlAnswerTimeExceeded}) {
                t->window()->showSlideMsgWidget(kind);
                t->look();
            }
            // Hidden for the same reason as the covering message: the next case may run in this
            // window.
            t->window()->showSlideMsgWidget(K::Hide);
            return QString();
        }});
        list.push_back({QStringLiteral("brief messages"), role, [](TestAppGlyphs* t) {
            using K = CBriefCoveredMsgWidget::WidgetType;
            for (K kind : {K::SignInPrompt, K::SignedInOnTime, K::SignedInLate, K::AnswerRight, K::AnswerWrong, K::AnswerHandedIn,
                           K::YqlAnswerHandedIn, K::AnswerAfterEnd, K::RedPacketsArrived, K::RedPacketGrabbed, K::RedPacketMissed,
                           K::PraiseAnimation, K::YqlAnswerRight, K::YqlAnswerWrong, K::YqlNotAnswered, K::AnswerNotAnswered,
                           K::AnswerHandedInNoView}) {
                t->window()->showBriefCoveredMsgWidget(kind, 5, QStringLiteral("王老师"), QStringLiteral("FIXED"));
                t->look();
            }
            return QString();
        }});
        if (role == Role::Teacher)
            list.push_back({QStringLiteral("title bar's lesson buttons"), role, [](TestAppGlyphs* t) {
                // The room's answers that show the hand-over and the end.
                CYqYavCore::instance()->courseInfo.showSwitchTutorBtn = true;
                // The flag has to be set before the connect answer is handled, so that the answer
                // finds it.
                t->send(SE_SINGLE_INIT_CONNECT_ACK);
                t->send(SE_NEAR_FINISH_EVENT);
                t->look();
                // courseInfo belongs to the core and outlives the window, so dropping the window
                // would not reset it.
                CYqYavCore::instance()->courseInfo.showSwitchTutorBtn = false;
                // The next case gets a window without them.
                t->dropWindow();
                return QString();
            }});
        list.push_back({QStringLiteral("centre tip"), role, [](TestAppGlyphs* t) {
            t->window()->showCenterMessageTip(QStringLiteral("已复制"));
            t->look();
            return QString();
        }});
        list.push_back({QStringLiteral("title bar's help, device check and settings"), role, [](TestAppGlyphs* t) {
            IndexQuestionInfo question;
            question.id = 4;
            question.title = QStringLiteral("How do I turn the camera on?");
            question.content = QStringLiteral("Open the device check.");
            // The list is filled before the help opens, so the page of common questions has a row
            // to show.
            CYqYavCore::instance()->indexQuestions = {question};
            t->window()->onBtHelpClicked();
            t->look();
            // The help can sit in a window of its own, so it is searched under every top-level
            // widget and not just under the classroom window.
            for (QWidget* top : QApplication::topLevelWidgets()) {
                for (FormHelpCenter* help : top->findChildren<FormHelpCenter*>()) {
                    help->showCommonQuestion(true);
                    t->look();
                    help->showOnlineHelp(true);
                    t->look();
                }
            }
            // The problem report's answer: its work order opens, and the tip that it was sent.
            YqYavCore::Response submitted(0, QStringLiteral("您的问题已提交，工作人员将尽快处理"));
            submitted.data = QJsonObject{{QStringLiteral("ticketId"), 5}, {QStringLiteral("groupId"), QStringLiteral("g5")},
                                         {QStringLiteral("state"), 0}};
            // The reply is handed to the window's own handler, so no request is sent. Its ticketId
            // of 5 is the one used below to put the work order's chat away.
            t->window()->onSubmitQuestionInfoFinished(YqYavCore::Request(), submitted);
            t->look();
            WorkOrderChatInfo order;
            order.ticketId = 5;
            t->window()->onSetWorkOrderChatVisible(false, order);
            t->closeLeftovers();
            // The classic device check and the new one.
            ServerAppConfig& config = CYqYavCore::instance()->appConfig.serverAppConfig;
            // Each pass opens the check for one value of the setting. The first one is closed
            // before the next click, so every look has one device check on screen.
            for (bool newCheck : {false, true}) {
                config.useNewDeviceDetection = newCheck;
                t->window()->onBtDeviceClicked();
                t->look();
                t->closeLeftovers();
            }
            // These functions capture nothing, so the role is read from the test object. The
            // settings are opened for the teaching roles alone.
            if (t->m_role != Role::Student) {
                t->window()->onBtSettingClicked();
                t->look();
            }
            return QString();
        }});
    }
    return list;
}

std::vector<TestAppGlyphs::Opening> TestAppGlyphs::teacherOpenings()
{
    std::vector<Opening> list;
    list.push_back({QStringLiteral("palette's panels"), Role::Teacher, [](TestAppGlyphs* t) {
        auto* palette = t->window()->findChild<CPaletteWidget*>();
        // A panel that cannot be found fails the row with this text; returning an empty string
        // would let the row pass without its windows having been looked at.
        if (!palette)
            return QStringLiteral("no palette");
        // The list of buttons is taken once, while visibility and the enabled state are read at
        // each turn, since a click can change them for the buttons that follow. Leftovers are
        // closed after each look, so one button's panel does not lie over the next.
        for (QAbstractButton* button : palette->findChildren<QAbstractButton*>()) {
            if (!button->isVisible() || !button->isEnabled())
                continue;
            button->click();
            t->look();
            t->closeLeftovers();
        }
        // The drawing tools' panels open while the pointer is over their buttons.
        for (QAbstractButton* button : palette->findChildren<QAbstractButton*>()) {
            if (!button->isVisible() || !button->objectName().startsWith(QLatin1String("paletteTool")))
                continue;
            // Enter opens the panel and Leave lets it go again before the next button is entered,
            // as a pointer moving along the bar would.
            sendEnter(button, QEvent::Enter);
            t->look();
            sendEnter(button, QEvent::Leave);
        }
        palette->showGuidePage();
        t->look();
        return QString();
    }});
    list.push_back({QStringLiteral("tool bar"), Role::Teacher, [](TestAppGlyphs* t) {
        auto* palette = t->window()->findChild<CPaletteWidget*>();
        if (!palette)
            return QStringLiteral("no palette");
        palette->showToolPanel();
        t->look();
        return QString();
    }});
    list.push_back({QStringLiteral("self-study task setting"), Role::Teacher, [](TestAppGlyphs* t) {
        t->window()->showStudyTaskSetting(true);
        // The manager is asked whether the setting really opened. Without this the look would walk
        // the bare classroom window and find nothing wrong.
        if (!CStudyRoomManager::instance()->isStudyTaskSettingShown())
            return QStringLiteral("not shown");
        t->look();
        t->window()->showStudyTaskSetting(false);
        return QString();
    }});
    list.push_back({QStringLiteral("micro-lecture setting"), Role::Teacher, [](TestAppGlyphs* t) {
        t->window()->showMicroLectureSetting(true);
        if (!CStudyRoomManager::instance()->isMicroLectureSettingShown())
            return QStringLiteral("not shown");
        t->look();
        t->window()->showMicroLectureSetting(false);
        return QString();
    }});
    // A tutor's roll call shows the tutor's own name with its glyph in place of the class selector.
    for (Role role : {Role::Teacher, Role::Tutor}) {
        list.push_back({QStringLiteral("roll call"), role, [](TestAppGlyphs* t) {
            t->window()->showMusterRoster(true);
            // Checked for the same reason as in the other settings: a roll call that did not open
            // has to fail the row, not pass it.
            if (!CMusterRosterManager::instance()->isMusterRosterShown())
                return QStringLiteral("not shown");
            t->look();
            t->window()->showMusterRoster(false);
            return QString();
        }});
    }
    list.push_back({QStringLiteral("question setting"), Role::Teacher, [](TestAppGlyphs* t) {
        for (QuestionCategory category : {QuestionCategorySingle, QuestionCategoryCompound}) {
            t->window()->showQuestionSetting(true, category);
            t->look();
            t->window()->showQuestionSetting(false, category);
        }
        return QString();
    }});
    list.push_back({QStringLiteral("answer result"), Role::Teacher, [](TestAppGlyphs* t) {
        // The states are shown in the order a question goes through them, from answering to ended
        // to published, on the same result window.
        for (YqGlobal::AnswerState state : {YqGlobal::AnswerAnswering, YqGlobal::AnswerEnded, YqGlobal::AnswerPublished}) {
            t->window()->showAnswerResult(true, state);
            t->look();
        }
        t->window()->showAnswerResult(false, YqGlobal::AnswerDiscard);
        return QString();
    }});
    list.push_back({QStringLiteral("classroom exam"), Role::Teacher, [](TestAppGlyphs* t) {
        // The record lives on this function's stack while its address is given to the window. The
        // setting is hidden again with a null pointer before the function returns.
        ExamSettingInfo setting;
        ExamContent content;
        content.title = QStringLiteral("Unit 1");
        content.examTemplateId = 7;
        content.questionCount = 5;
        setting.examContents << content;
        ExamTypeInfo type;
        type.id = QStringLiteral("t1");
        type.seq = 0;
        type.name = QStringLiteral("Quiz");
        setting.examTypes << type;
        // A name longer than its fixed button.
        type.id = QStringLiteral("t2");
        type.seq = 1;
        type.name = QStringLiteral("Mid-term");
        setting.examTypes << type;
        t->window()->showClassroomExamSetting(true, &setting);
        t->look();
        t->window()->showClassroomExamSetting(false, nullptr);
        return QString();
    }});
    list.push_back({QStringLiteral("exam correcting"), Role::Teacher, [](TestAppGlyphs* t) {
        BlankAnswerInfo blank;
        blank.questionId = QStringLiteral("q1");
        blank.title = QStringLiteral("Fill in");
        blank.submitCount = 2;
        blank.allUserCount = 3;
        t->window()->showExamCorrecting(true, &blank);
        t->look();
        UserAnswerInfo answer;
        ExamAnswerInfo one;
        one.answer = QStringLiteral("blue");
        one.rightAnswer = QStringLiteral("blue");
        // The same answer twice makes two blanks, so the panel has more than one row to lay out.
        answer.answers << one << one;
        t->window()->showCorrectingPanel(true, &answer);
        t->look();
        // The panel lies over the correcting window and is taken away first; the records behind
        // both are still alive at that point.
        t->window()->showCorrectingPanel(false, nullptr);
        t->window()->showExamCorrecting(false, nullptr);
        return QString();
    }});
    list.push_back({QStringLiteral("competitive answer"), Role::Teacher, [](TestAppGlyphs* t) {
        CompetitiveAnswerInfo info;
        info.name = QStringLiteral("Ada");
        info.userId = QStringLiteral("s1");
        info.competeSuccess = true;
        info.totalTime = 10000;
        info.remainTime = 5000;
        for (CompeteStatus status : {0, 1, 3, 4}) {
            t->window()->showCompetitiveAnswer(true, status, &info);
            t->look();
        }
        t->window()->showCompetitiveAnswer(false, -1, nullptr);
        return QString();
    }});
    list.push_back({QStringLiteral("random selection"), Role::Teacher, [](TestAppGlyphs* t) {
        RandomSelectionInfo info;
        info.selectorOpen = true;
        info.userInfo.userId = QStringLiteral("s1");
        info.userInfo.name = QStringLiteral("Ada");
        info.allUserNames = {QStringLiteral("Ada"), QStringLiteral("Ben")};
        for (SelectStatus status : {0, 1, 2}) {
            t->window()->showRandomSelector(true, status, &info);
            t->look();
        }
        t->window()->showRandomSelector(false, -1, nullptr);
        return QString();
    }});
    list.push_back({QStringLiteral("timer"), Role::Teacher, [](TestAppGlyphs* t) {
        t->window()->onUserTimer();
        t->look();
        return QString();
    }});
    list.push_back({QStringLiteral("red packets"), Role::Teacher, [](TestAppGlyphs* t) {
        auto* palette = t->window()->findChild<CPaletteWidget*>();
        // Each step passes a null on, so the one check below covers a lacking palette, tool panel
        // or button.
        CToolPanel* tools = palette ? palette->toolPanel() : nullptr;
        CTipsButton* button = tools ? tools->button(CToolPanel::RedPackets) : nullptr;
        if (!button)
            return QStringLiteral("no red-packet button");
        // click() does nothing on a disabled button, and the room of this test may have left it
        // disabled.
        button->setEnabled(true);
        button->click();
        t->look();
        return QString();
    }});
    list.push_back({QStringLiteral("video PK"), Role::Teacher, [](TestAppGlyphs* t) {
        CVideoPKManager* pk = CVideoPKManager::instance();
        // The manager is a singleton and outlives the classroom window, so it is cleared both
        // before the case and at its end.
        pk->clear();
        pk->showPkModelSelection();
        t->look();
        t->closeLeftovers();
        auto* basic = new PKBasicInfo;
        basic->pkId = 57;
        basic->state = QStringLiteral("READY");
        basic->vsCount = 2;
        // The ready event comes first and the users second. Both carry pkId 57, so the users
        // belong to the match just announced.
        t->send(SE_PK_READY_EVENT, basic);
        auto* users = new PKUsersInfo;
        users->pkId = 57;
        PKUserExtraInfo left;
        left.userId = QStringLiteral("s1");
        users->leftUsers << left;
        t->send(SE_PK_USERS_INFO_ACK, users);
        t->look();
        pk->clear();
        return QString();
    }});
    list.push_back({QStringLiteral("rankings"), Role::Teacher, [](TestAppGlyphs* t) {
        AnswerRankInfo info;
        info.questionId = QStringLiteral("q1");
        GroupAnswerRankInfo group;
        group.groupName = QStringLiteral("A");
        group.coinCount = 30;
        group.rankNo = 1;
        group.percent = 50;
        // One group object serves for both rows: the list takes a copy, and the object is then
        // changed for the next. Group B therefore keeps the 30 coins and 50 percent of A and
        // differs in name, rank and groupSeq.
        info.rankGroups << group;
        group.groupName = QStringLiteral("B");
        group.rankNo = 2;
        group.groupSeq = 1;
        info.rankGroups << group;
        info.rankGroupsCount = 2;
        info.groupsCount = 2;
        UserAnswerRankInfo user;
        user.userName = QStringLiteral("Ada");
        user.coinCount = 10;
        info.myUserGroupRanks << user;
        t->window()->processAnswerRankShow(info);
        t->look();
        // The first ranking is closed before the group ranking opens, so each look has one of them
        // on screen.
        t->closeLeftovers();
        t->window()->processGroupAnswerRankShow(info);
        t->look();
        auto* rank = new rankData;
        pkGroupInfo team;
        team.groupName = QStringLiteral("A");
        team.rankNo = 1;
        rank->groupList = new QList<pkGroupInfo>({team});
        userGroupInfo member;
        member.userName = QStringLiteral("Ada");
        rank->userList = new QList<userGroupInfo>({member});
        CTeamRankManager::instance()->creatRankWidget(rank);
        t->look();
        CTeamRankManager::instance()->closeRankWidget();
        return QString();
    }});
    list.push_back({QStringLiteral("little blackboard"), Role::Teacher, [](TestAppGlyphs* t) {
        t->window()->showLittleBlackBoard(1, 1);
        t->look();
        t->window()->closeLittleBlackBoard(1, 1);
        return QString();
    }});
    list.push_back({QStringLiteral("feedback"), Role::Teacher, [](TestAppGlyphs* t) {
        t->window()->onNeedSubmitFeedback(true);
        t->look();
        return QString();
    }});
    list.push_back({QStringLiteral("team choice"), Role::Student, [](TestAppGlyphs* t) {
        // The room's group allocation: the student's own choice, then the system's.
        for (bool ownChoice : {true, false}) {
            // A new record for each pass, since it is handed over as the payload of an answer.
            auto* info = new GroupAllocateStatusInfo;
            info->showGroupPanel = true;
            info->openManualChooseGroup = ownChoice;
            StudentGroup group;
            group.seq = 0;
            group.name = QStringLiteral("A");
            group.students << classroomtest::pupil(QStringLiteral("s1"), QStringLiteral("Ada"), 0);
            info->allocatedStudentGroups << group;
            // The start lies 60000 ms after the time given in the same record, so the choice is
            // shown with a minute to go and not as already over.
            info->standardStartTime = QDateTime::currentMSecsSinceEpoch() + 60000;
            info->time = QDateTime::currentMSecsSinceEpoch();
            t->send(SE_GROUP_ALLOCATE_STATUS_ACK, info);
            t->look();
            // The first pass's window is hidden, so the second look does not see both versions
            // together.
            for (TeamEntryWindow* team : t->window()->findChildren<TeamEntryWindow*>())
                team->hide();
        }
        return QString();
    }});
    list.push_back({QStringLiteral("group room"), Role::Teacher, [](TestAppGlyphs* t) {
        CGroupRoomManager* rooms = CGroupRoomManager::instance();
        QList<QSharedPointer<GRCStuInfo>> roster;
        for (const char* id : {"s1", "s2", "s3"}) {
            // Three students for three looks of a row: s1 can be chosen, s2 is already picked, and
            // s3 cannot be selected and shows a status text instead.
            auto student = QSharedPointer<GRCStuInfo>::create();
            student->userId = QString::fromLatin1(id);
            student->userName = QStringLiteral("Student ") + QString::fromLatin1(id);
            student->online = true;
            roster << student;
        }
        roster[1]->picked = true;
        roster[2]->statusText = QStringLiteral("In the exam");
        roster[2]->selectable = false;
        rooms->showConnectCreatorWidget(t->window(), 2, roster);
        QTest::qWait(200);
        t->look();
        rooms->closeConnectCreatorWidget();
        DrillRoomSeatInfo taken;
        taken.seatName = QStringLiteral("A");
        taken.occupied = true;
        taken.userId = QStringLiteral("s1");
        taken.userInfo.userId = QStringLiteral("s1");
        taken.userInfo.name = QStringLiteral("Ada");
        taken.userInfo.online = true;
        // A raised hand and a faulty microphone: the seat's state and device glyphs show.
        taken.userInfo.handsUp = true;
        taken.userInfo.audioDeviceOk = false;
        DrillRoomSeatInfo free;
        free.seatName = QStringLiteral("B");
        // One taken and one free seat, so both forms of a seat are on screen in the same look.
        rooms->setDrillRoomSeatInfoList({taken, free});
        rooms->setApplyDrillRoomList({StudentNameItemInfo{QStringLiteral("Ben"), QStringLiteral("s2")}});
        rooms->showManagerStudentWidget(t->window()->frameGeometry(), t->window());
        t->look();
        rooms->closeManagerStudentWidget();
        // The manager is told that it is in a group room before the button is clicked. It is a
        // singleton, so the state and the seats are put back at the end of the case.
        rooms->setInDrillRoom(true);
        t->window()->onBtSwitchToGroupRoomClicked();
        t->look();
        rooms->setInDrillRoom(false);
        rooms->clearDrillRoomSeatList();
        return QString();
    }});
    return list;
}

std::vector<TestAppGlyphs::Opening> TestAppGlyphs::moreTeacherOpenings()
{
    std::vector<Opening> list;
    list.push_back({QStringLiteral("before the class: the prepare arrow"), Role::Teacher, [](TestAppGlyphs* t) {
        // useWindow() has made the window for a lesson in progress. The core is changed here after
        // that, and the join below is gone through again with the lesson not yet begun.
        CYqYavCore* core = CYqYavCore::instance();
        core->courseInfo.progress = QStringLiteral("PRE_LESSON");
        core->courseInfo.realmStage = QStringLiteral("LESSON_NOT_START");
        // bounded(1000) gives 0 to 999, so the id lies between 9000 and 9999. The case runs in
        // several tests, and a new number makes it unlikely that two runs share a lesson.
        core->courseInfo.lessonId = 9000 + QRandomGenerator::global()->bounded(1000);
        core->courseInfo.rtcRoomInfo.appId = QStringLiteral("0123456789abcdef0123456789abcdef");
        core->courseInfo.rtcRoomInfo.roomId = 9;
        core->courseInfo.rtcRoomInfo.uid = 1002;
        core->courseInfo.rtcRoomInfo.token = QStringLiteral("rtc");
        // The join's answers settle the room: the activity's (no group room: the courseware tabs
        // go) and the connect's (the holder's media). This case looks at that room, and the next
        // one starts after it.
        QSignalSpy answers(CSocketControl::instance(), &CSocketControl::sigSignalResponse);
        // The spy is made before the join starts, so an answer that comes at once is recorded too.
        t->window()->processSocketInitConnect(false);
        // The codes are gathered in a set because the two answers may come in either order and
        // among others. The wait ends when both are there, or after 20 s.
        const bool settled = QTest::qWaitFor([&answers] {
            QSet<int> codes;
            for (const QList<QVariant>& answer : qAsConst(answers))
                codes.insert(answer.at(0).value<SignalEventType>());
            return codes.contains(SE_NO_CURRENT_DRILL_ROOM) && codes.contains(SE_CURRENT_USER_CONNECT_ACK);
        }, 20000);
        if (!settled)
            return QStringLiteral("the room never answered the join's activity and connect requests");
        t->look();
        // These are the values useWindow() gives to the lesson. It does not set them again when
        // the next teacher case reuses the window, so they are put back here.
        core->courseInfo.progress = QStringLiteral("IN_LESSON");
        core->courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
        core->courseInfo.lessonId = 9;
        return QString();
    }});
    list.push_back({QStringLiteral("courseware tabs"), Role::Teacher, [](TestAppGlyphs* t) {
        CYqYavCore* core = CYqYavCore::instance();
        // Makes two documents that differ in their hash, which is used for the name, the JSON text
        // and the lookup below: "A" gives "doc A.pdf".
        auto document = [](const QString& hash) {
            CourseWareForTeacher d;
            d.lesHash = hash;
            d.name = QStringLiteral("doc %1.pdf").arg(hash);
            d.pageCount = 3;
            d.docType = 1;
            d.jsonText = QStringLiteral("{\"doc\":\"%1\"}").arg(hash);
            return d;
        };
        // The documents have to be in the shared state before the panel is asked for them by hash.
        core->coursewareState.documentCoursewares = {document(QStringLiteral("A")), document(QStringLiteral("B"))};
        auto* palette = t->window()->findChild<CPaletteWidget*>();
        if (!palette)
            return QStringLiteral("no palette");
        CCoursePanel* panel = palette->coursePanel();
        for (const char* hash : {"A", "B"}) {
            panel->GetCourseWareItemById(1, QString::fromLatin1(hash));
            // The signal is emitted in the panel's place, as if the document had been opened
            // there; signals are public in Qt 5 and later, so a test can do this.
            emit panel->CourseEventChanged(1, QStringLiteral("{}"));
        }
        t->look();
        // The state belongs to the core and not to the window, so it is emptied for the cases that
        // follow.
        core->coursewareState = CoursewareState();
        return QString();
    }});
    list.push_back({QStringLiteral("micro lectures"), Role::Teacher, [](TestAppGlyphs* t) {
        // Three lectures with durations of 60, 120 and 180. The third has a false joinStatus, so
        // rows of both states are in the list.
        QJsonArray lectures;
        for (int id = 1; id <= 3; ++id)
            lectures.append(QJsonObject{{"joinCourseId", id}, {"joinCourseTitle", QStringLiteral("Lecture %1").arg(id)},
                                        {"joinVideoUrl", QStringLiteral("http://127.0.0.1:9/v%1.mp4").arg(id)},
                                        {"joinVideoDuration", 60 * id}, {"joinVideoImage", QString()},
                                        {"joinDelete", true}, {"joinStatus", id != 3}});
        // The backend of the room fixture, also after the lobby's case read the program's settings.
        CYqYavCore::instance()->appConfig.networkUrl.yav_api_url = t->m_room.http.url(QStringLiteral("/api"));
        // The reply is set before the window opens, because opening it is what asks for the list.
        t->m_room.http.setReply(QStringLiteral("/api/yv-lec/selfStudyRoom/micro/lesson/list"),
                                YqTestHttpServer::Reply::envelope("0", "ok", QJsonDocument(lectures).toJson(QJsonDocument::Compact)));
        t->window()->showMicroLectureSetting(true);
        // The rows are made when the reply has arrived, so the wait is for a row and not for the
        // window around it.
        if (!waitShown("CMicroLectureItem"))
            return QStringLiteral("no micro lecture came");
        t->look();
        t->window()->showMicroLectureSetting(false);
        return QString();
    }});
    list.push_back({QStringLiteral("answer result of a compound question"), Role::Teacher, [](TestAppGlyphs* t) {
        // A reference into the core: the assignment below clears what an earlier case may have
        // left, and the one at the end clears this case's question.
        CurrentQuestionInfo& question = CYqYavCore::instance()->currentQuestion;
        question = CurrentQuestionInfo();
        question.seq = 3;
        question.category = QStringLiteral("COMPOUND");
        // Two parts make the question a compound one, numbered 0 and 1.
        for (int index = 0; index < 2; ++index) {
            YqQuestion one;
            one.index = index;
            one.type = QStringLiteral("SINGLE_CHOICE");
            one.options = QStringList{QStringLiteral("A"), QStringLiteral("B")};
            question.questionInfos << one;
        }
        t->window()->showAnswerResult(true, YqGlobal::AnswerAnswering);
        // The statistics page comes with the room's answer.
        if (!waitShown("CAnswerPagedList"))
            return QStringLiteral("no statistics page came");
        t->look();
        // Ending the answer brings up a tip, which is waited for and looked at as a second state.
        CAnswerMachineManager::instance()->endAnswer();
        if (!waitShown("FormEndAnswerTip"))
            return QStringLiteral("the end tip did not come");
        t->look();
        t->window()->showAnswerResult(false, YqGlobal::AnswerDiscard);
        question = CurrentQuestionInfo();
        return QString();
    }});
    list.push_back({QStringLiteral("media players"), Role::Teacher, [](TestAppGlyphs* t) {
        MediaInfo video;
        video.mediaId = QStringLiteral("v1");
        video.mediaUrl = QStringLiteral("http://127.0.0.1:9/clip.mp4");
        video.mediaName = QStringLiteral("clip.mp4");
        video.width = 50;
        video.height = 50;
        video.mediaKind = 2;
        CMediaPlayerManager::instance()->openMediaInClassRoom(&video, t->window()->frameGeometry(), t->window());
        t->look();
        // A copy of the video's record, so size and the other fields carry over; the id, address,
        // name and kind are replaced. mediaKind is 2 for the video and 1 for the sound.
        MediaInfo audio = video;
        audio.mediaId = QStringLiteral("a1");
        audio.mediaUrl = QStringLiteral("http://127.0.0.1:9/song.mp3");
        audio.mediaName = QStringLiteral("song.mp3");
        audio.mediaKind = 1;
        CMediaPlayerManager::instance()->openMediaInClassRoom(&audio, t->window()->frameGeometry(), t->window());
        t->look();
        CMediaPlayerManager::instance()->closeMediaAndSync();
        return QString();
    }});
    list.push_back({QStringLiteral("AI lesson's backup player"), Role::Teacher, [](TestAppGlyphs* t) {
        t->window()->startPlayBackupAiLesson(QStringLiteral("http://127.0.0.1:9/lesson.mp4"), 0);
        t->look();
        t->window()->closeAiLesson();
        return QString();
    }});
    list.push_back({QStringLiteral("screenshot"), Role::Teacher, [](TestAppGlyphs* t) {
        CScreenShotManager::instance()->OpenScreenShot(1);
        QWidget* shot = nullptr;
        // The window is recognised by class name among the visible top-level widgets, as
        // OpenScreenShot() is not used for a pointer to it here.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->inherits("CYQScreenShot"))
                shot = top;
        if (!shot || !QTest::qWaitForWindowExposed(shot))
            return QStringLiteral("the screenshot was not shown");
        t->look();
        // An area chosen: the drawing bar under it.
        QTest::mousePress(shot, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
        // Press, move and release draw a rectangle from (200, 200) to (500, 400), 300 by 200 px,
        // in the screenshot window's own coordinates. The earlier look saw the window with no area
        // chosen.
        QTest::mouseMove(shot, QPoint(500, 400));
        QTest::mouseRelease(shot, Qt::LeftButton, Qt::NoModifier, QPoint(500, 400));
        t->look();
        return QString();
    }});
    list.push_back({QStringLiteral("toasts and message boxes"), Role::Teacher, [](TestAppGlyphs* t) {
        for (CToastMessage::TipType type : {CToastMessage::TipError, CToastMessage::TipInfo, CToastMessage::TipSuccess, CToastMessage::TipWarning})
            CToastMessage::showMessage(QStringLiteral("上传成功"), type, t->window(), 3000, QString());
        t->look();
        // The title bar's back: the quit confirmation.
        if (auto* back = t->window()->findChild<QPushButton*>(QStringLiteral("btBack")))
            back->click();
        t->look();
        // closeLeftovers() passes over the box named quitAppMsgBox, so the case closes the quit
        // boxes itself.
        for (QWidget* box : classroomtest::quitBoxes())
            box->close();
        return QString();
    }});
    return list;
}

std::vector<TestAppGlyphs::Opening> TestAppGlyphs::rosterOpenings()
{
    std::vector<Opening> list;
    list.push_back({QStringLiteral("roster"), Role::Teacher, [](TestAppGlyphs* t) {
        // The connect answer brings the groups, and the roster is opened on them afterwards. s1
        // and s2, used below, are students of these groups.
        t->send(SE_CURRENT_USER_CONNECT_ACK, twoGroups());
        t->window()->onBtSwitchToStudentInfoClicked();
        t->look();
        auto* list = t->window()->findChild<CStudentListWidget*>();
        if (!list)
            return QStringLiteral("no roster");
        CStudentHeadItem* head = list->getStudentHeadItemByUserId(QStringLiteral("s1"));
        if (!head || !head->isVisible())
            return QStringLiteral("no seat of s1 in the roster");
        QTest::mouseClick(head, Qt::LeftButton, Qt::NoModifier, head->rect().center());
        t->look();
        // The hands up, and their list.
        t->send(SE_HANDS_UP_EVENT, new HandsCountInfo{3, 1, {QStringLiteral("s2")}});
        // The click asks for the list of raised hands; the answer that follows supplies it. Should
        // the tool not be there, the click is left out and the answer is still sent.
        if (auto* hands = t->window()->findChild<CHandsupToolWidget*>())
            hands->pushButton()->click();
        t->send(SE_HANDS_UP_LIST_ACK, classroomtest::oneRaisedHand(*list->getUserInfoById(QStringLiteral("s2"))));
        t->look();
        t->closeLeftovers();
        // A search: the field taken (the box shows its cancel), its rows, and a row's red packet.
        CStudentSearchWidget* box = list->searchBox();
        // A widget gets the keyboard focus only in an active window, so the window is activated
        // and waited for before the field is focused.
        t->window()->activateWindow();
        if (!QTest::qWaitForWindowActive(t->window()))
            return QStringLiteral("the classroom window was not made active");
        auto* field = box->findChild<CCommonSearchEdit*>();
        if (!field)
            return QStringLiteral("no search field");
        field->lineEdit()->setFocus(Qt::MouseFocusReason);
        // The cancel is the visible push button directly under the box; deeper buttons belong to
        // the rows or the field and would end the wait too soon.
        if (!QTest::qWaitFor([box] {
                for (QPushButton* button : box->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly))
                    if (button->isVisible())
                        return true;
                return false;
            }, 5000))
            return QStringLiteral("the search box showed no cancel");
        t->look();
        // The text is set and the signal for a finished entry is emitted by hand, which starts the
        // search without typing it key by key.
        box->setSearchText(QStringLiteral("王五"));
        emit box->finishSearch(QStringLiteral("王五"), true);
        // Waits for a visible row whose search has ended. The look is taken after that even if the
        // time ran out, with whatever the list shows then.
        QTest::qWaitFor([list] {
            for (CStudentSearchItem* item : list->searchList()->items())
                if (item->isVisible() && item->searchFinished())
                    return true;
            return false;
        }, 10000);
        t->look();
        for (CStudentSearchItem* item : list->searchList()->items()) {
            // One row is enough: the loop ends after the first visible red-packet button, before
            // the pop-up and the list can change under it.
            if (item->isVisible() && item->searchFinished() && item->redPacketButton()->isVisible()) {
                item->redPacketButton()->click();
                QTest::qWaitFor([list] { return list->searchList()->findChild<CSpecificRedPackets*>(); }, 10000);
                // A pop-up that closes when it loses the activation, which windows under Xvfb without a
                // window manager pass around: looked at as it opens.
                t->look(0);
                break;
            }
        }
        return QString();
    }});
    list.push_back({QStringLiteral("roster's class view"), Role::BigLessonTeacher, [](TestAppGlyphs* t) {
        t->send(SE_CURRENT_USER_CONNECT_ACK, twoGroups());
        t->look();
        auto* list = t->window()->findChild<CStudentListWidget*>();
        if (!list)
            return QStringLiteral("no roster");
        // The tutors of a big lesson, in the roster's class view.
        for (QPushButton* button : list->findChildren<QPushButton*>())
            if (button->isVisible() && button->text() == QStringLiteral("班级"))
                button->click();
        auto* tutors = new QList<LecturerInfo*>;
        // Tutor t-a is the one twoGroups() gives the students to; t-b has none of them, so the
        // view has a class with students and one without.
        for (const char* id : {"t-a", "t-b"}) {
            auto* tutor = new LecturerInfo;
            tutor->userId = QString::fromLatin1(id);
            tutor->username = QStringLiteral("Tutor ") + QString::fromLatin1(id);
            tutor->role = QStringLiteral("TUTOR");
            tutors->append(tutor);
        }
        t->send(SE_SWITCH_USER_GROUP_VIEW_ACK, tutors);
        t->look();
        // Without this check an ignored answer would pass, since the roster itself was already on
        // screen.
        if (list->tutorItems().isEmpty())
            return QStringLiteral("no tutor in the class view");
        return QString();
    }});
    list.push_back({QStringLiteral("seats and voice"), Role::Teacher, [](TestAppGlyphs* t) {
        t->send(SE_CURRENT_USER_CONNECT_ACK, twoGroups());
        // The voice list names s1, the same student who is seated at the table below, so voice and
        // seat meet in one person.
        auto* voices = new QList<YqSimpleUserInfo>;
        YqSimpleUserInfo voice;
        voice.userId = QStringLiteral("s1");
        voice.name = QStringLiteral("张三");
        voices->append(voice);
        t->send(SE_OPEN_RT_VOICE_EVENT, voices);
        t->look();
        YqUserInfo seated;
        seated.userId = QStringLiteral("s1");
        seated.name = QStringLiteral("张三");
        seated.role = QStringLiteral("STUDENT");
        seated.online = true;
        seated.positionKind = QStringLiteral("table");
        t->window()->manageUserOnTabelAndWall({seated}, false, false);
        // The seat's widget may come later than the call, so it is waited for up to 5 s. The
        // pointer is then fetched again and checked, which also covers a wait that ran out.
        QTest::qWaitFor([t] { return t->window()->getCameraDisplayWidget(QStringLiteral("s1")); }, 5000);
        CCameraDisplayWidget* seat = t->window()->getCameraDisplayWidget(QStringLiteral("s1"));
        if (!seat)
            return QStringLiteral("no seat of s1 on the table");
        t->look();
        QTest::mouseClick(seat, Qt::LeftButton, Qt::NoModifier, seat->rect().center());
        t->look();
        // Called again with no users, so the seat does not stay for the next case in this window.
        t->window()->manageUserOnTabelAndWall({}, false, false);
        return QString();
    }});
    return list;
}

std::vector<TestAppGlyphs::Opening> TestAppGlyphs::studentOpenings()
{
    std::vector<Opening> list;
    list.push_back({QStringLiteral("answer panels"), Role::Student, [](TestAppGlyphs* t) {
        t->window()->showAnswerPanel(true, 1);
        t->look();
        t->window()->showPanelBar(true, PanelAnswer, QStringLiteral("Question 1"));
        t->look();
        t->window()->showPublishPanel(true, 1);
        t->look();
        t->window()->showPublishPanel(false, 1);
        return QString();
    }});
    list.push_back({QStringLiteral("own seat's tools"), Role::Student, [](TestAppGlyphs* t) {
        // The tools normally appear with the pointer; here they are shown directly. Visibility is
        // tested before each click, because clicking one button can hide another.
        for (CStudentToolsWidget* tools : t->window()->findChildren<CStudentToolsWidget*>()) {
            tools->show();
            t->look();
            for (QAbstractButton* button : tools->findChildren<QAbstractButton*>()) {
                if (!button->isVisible())
                    continue;
                button->click();
                t->look();
            }
        }
        return QString();
    }});
    list.push_back({QStringLiteral("group-room tip"), Role::Student, [](TestAppGlyphs* t) {
        t->window()->showConnectTipPanel(true);
        t->look();
        t->window()->showConnectTipPanel(false);
        return QString();
    }});
    return list;
}

// ---- the windows outside the classroom ---------------------------------------------------------

std::vector<TestAppGlyphs::Opening> TestAppGlyphs::outsideOpenings()
{
    std::vector<Opening> list;
    list.push_back({QStringLiteral("lobby"), Role::None, [](TestAppGlyphs* t) {
        NetworkUrl& urls = CYqYavCore::instance()->appConfig.networkUrl;
        // Both pages come from the fixture's web server. The addresses have to be set before the
        // controller is made, since making it opens the lobby.
        urls.login_url = t->m_room.http.url(QStringLiteral("/login.html"));
        urls.home_url = t->m_room.http.url(QStringLiteral("/home.html"));
        // The program's start: the controller opens the lobby.
        CYavClientControl control(false);
        auto* lobby = qobject_cast<CYavWindow*>(control.lobbyWindow());
        // The cast gives null if the window is of another class, and that counts as not shown.
        if (!lobby || !QTest::qWaitForWindowExposed(lobby))
            return QStringLiteral("the lobby was not shown");
        t->look();
        lobby->showNoNetworkWidget(false);
        t->look();
        lobby->openPlayer(QStringLiteral("{\"mediaId\":\"v\",\"mediaUrl\":\"http://127.0.0.1:9/clip.mp4\",\"mediaName\":\"clip.mp4\"}"));
        t->look();
        // The film's player is closed before the sound's opens, so each look has one player on
        // screen.
        CMediaPlayerManager::instance()->closeMediaOutClassRoom();
        lobby->openPlayer(QStringLiteral("{\"mediaId\":\"a\",\"mediaUrl\":\"http://127.0.0.1:9/song.mp3\",\"mediaName\":\"song.mp3\"}"));
        t->look();
        CMediaPlayerManager::instance()->closeMediaOutClassRoom();
        // The slot is called by its name through the meta object, so it need not be accessible
        // from here. The compiler does not check the name: a renamed slot would leave the dialog
        // unopened.
        QMetaObject::invokeMethod(&control, "onOpenAboutDialog");
        t->look();
        auto* update = new CClientUpdate(lobby);
        update->showUpdate(true, false);
        t->look();
        // The controller is a local object and ends with this function, so the windows it opened
        // are closed while it still exists.
        t->closeLeftovers();
        return QString();
    }});
    list.push_back({QStringLiteral("work-order result"), Role::Teacher, [](TestAppGlyphs* t) {
        Uifeatures::instance()->showFeedbackResult(QStringLiteral("12"));
        t->look();
        return QString();
    }});
    list.push_back({QStringLiteral("recording room"), Role::None, [](TestAppGlyphs* t) {
        // Openings with Role::None do not go through useWindow(), which signs in for the others,
        // so this one does it itself.
        classroomtest::signInAs(QStringLiteral("TEACHER"));
        CYqYavCore* core = CYqYavCore::instance();
        core->courseInfo.courseMark = 4;
        core->courseInfo.grindingScenario = 4;
        auto* room = new CDovivavStudyRoomWindow();
        room->show();
        if (!QTest::qWaitForWindowExposed(room))
            return QStringLiteral("the recording room was not exposed");
        t->look();
        // The window is deleted before the two values are reset, so it does not see them change
        // while it lives.
        delete room;
        core->courseInfo.courseMark = 0;
        core->courseInfo.grindingScenario = 0;
        return QString();
    }});
    return list;
}

void TestAppGlyphs::everyGlyphInTheIconFont_data()
{
    QTest::addColumn<int>("index");
    const std::vector<Opening>& list = openings();
    for (size_t i = 0; i < list.size(); ++i) {
        // Turns an entry into a row name such as "roll call, tutor" or "sliding messages, teacher
        // of a big lesson". Two entries of the same name are told apart by this ending.
        const QString role = list[i].role == Role::None ? QString()
            : list[i].role == Role::BigLessonTeacher ? QStringLiteral(", teacher of a big lesson")
                                                      : QStringLiteral(", ") + roleName(list[i].role).toLower();
        QTest::newRow(qPrintable(list[i].name + role)) << int(i);
    }
}

void TestAppGlyphs::everyGlyphInTheIconFont()
{
    QFETCH(int, index);
    const Opening& opening = openings().at(size_t(index));
    if (opening.role != Role::None) {
        const QString noWindow = useWindow(opening.role);
        QVERIFY2(noWindow.isEmpty(), qPrintable(noWindow));
    } else {
        // Windows outside the classroom are looked at with no classroom window behind them, whose
        // faults would otherwise be counted in this row.
        dropWindow();
    }
    // Cleared after the window is ready and before the opening runs, so the record starts with the
    // first look.
    m_case = Walk();
    const QString notOpened = opening.run(this);
    // Added before the checks below, which leave the function when they fail: a class that was on
    // screen counts as shown even if its glyphs were at fault.
    m_types += m_case.types;
    closeLeftovers();
    QVERIFY2(notOpened.isEmpty(), qPrintable(notOpened));
    // An opening that ended without a look, or found no visible widget, would have no faults
    // either; this keeps it from passing.
    QVERIFY2(!m_case.types.isEmpty(), "nothing was looked at");
    // The faults are printed one per line, and the failure message gives just their number.
    for (const QString& fault : qAsConst(m_case.faults))
        qWarning().noquote() << fault;
    QVERIFY2(m_case.faults.isEmpty(), qPrintable(QStringLiteral("%1 glyphs out of the icon font, listed above").arg(m_case.faults.size())));
}

void TestAppGlyphs::everyWindowKeepsItsPlaceOverTheClassroom_data()
{
    QTest::addColumn<int>("index");
    const std::vector<Opening>& list = openings();
    for (size_t i = 0; i < list.size(); ++i) {
        // Without a classroom window there is no place to compare with, so these entries get no
        // row. The index of the others still counts from the whole list.
        if (list[i].role == Role::None)
            continue;
        const QString role = list[i].role == Role::BigLessonTeacher ? QStringLiteral(", teacher of a big lesson")
                                                                    : QStringLiteral(", ") + roleName(list[i].role).toLower();
        QTest::newRow(qPrintable(list[i].name + role)) << int(i);
    }
}

void TestAppGlyphs::everyWindowKeepsItsPlaceOverTheClassroom()
{
    QFETCH(int, index);
    const Opening& opening = openings().at(size_t(index));
    m_check = Check::Places;
    // Runs the opening once and hands back two things: the places through the reference and the
    // reason for a failure as the result.
    const auto placesAt = [&](const QPoint& origin, QStringList& places) {
        m_places.clear();
        const QString notOpened = runAt(opening, origin);
        places = m_places;
        return notOpened;
    };
    QStringList atOrigin;
    QStringList away;
    // The classroom window at the screen's origin, then moved right and down on the same screen.
    const QString first = placesAt(QPoint(0, 0), atOrigin);
    // Windows placed by fixed screen coordinates show up here: they stay put while the classroom
    // window moves by (260, 150), so their relative place changes by as much.
    const QString second = placesAt(QPoint(260, 150), away);
    // Put back before the checks, since QVERIFY2 returns from the function on failure and the next
    // test would otherwise go on recording places.
    m_check = Check::Glyphs;
    QVERIFY2(first.isEmpty(), qPrintable(first));
    QVERIFY2(second.isEmpty(), qPrintable(second));
    const QStringList faults = placeChanges(atOrigin, away);
    for (const QString& fault : faults)
        qWarning().noquote() << fault;
    QVERIFY2(faults.isEmpty(),
             qPrintable(QStringLiteral("%1 places differ when the classroom window moves, listed above").arg(faults.size())));
}

void TestAppGlyphs::transparentButtonsShowWhatIsBehind_data()
{
    // The same rows as for the glyphs, windows outside the classroom included.
    everyGlyphInTheIconFont_data();
}

void TestAppGlyphs::transparentButtonsShowWhatIsBehind()
{
    QFETCH(int, index);
    // An open classroom window of the same role may be used again here, because what is checked
    // does not depend on when the window was made.
    const QString failed = walkOpening(index, Check::Transparency, false);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void TestAppGlyphs::textsFitTheirWidgets_data()
{
    everyGlyphInTheIconFont_data();
}

void TestAppGlyphs::textsFitTheirWidgets()
{
    QFETCH(int, index);
    // The program's translation, as main() installs it.
    static QTranslator translator;
    // A static, so loading and installing happen for the first row alone. The application keeps
    // the pointer, which is why the translator is static as well. It stays installed from then on;
    // this test is declared last, so the other tests run without it.
    static const bool installed = translator.load(QStringLiteral(":/res/language/zh.qm")) && QCoreApplication::installTranslator(&translator);
    QVERIFY(installed);
    // Windows made in the program's language.
    const QString failed = walkOpening(index, Check::Clipping, true);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

QString TestAppGlyphs::walkOpening(int index, Check check, bool freshWindow)
{
    const Opening& opening = openings().at(size_t(index));
    // A fresh window is asked for when its texts must be made anew, and an opening without a role
    // has to start with no classroom window.
    if (freshWindow || opening.role == Role::None)
        dropWindow();
    if (opening.role != Role::None) {
        const QString noWindow = useWindow(opening.role);
        if (!noWindow.isEmpty())
            return noWindow;
    }
    m_case = Walk();
    // Set when the window is ready, so it is in force for the looks of the opening.
    m_check = check;
    const QString notOpened = opening.run(this);
    // Reset right after the run and ahead of the returns below, so a failed opening leaves no
    // other check behind for the next test.
    m_check = Check::Glyphs;
    closeLeftovers();
    if (!notOpened.isEmpty())
        return notOpened;
    for (const QString& fault : qAsConst(m_case.faults))
        qWarning().noquote() << fault;
    return m_case.faults.isEmpty() ? QString() : QStringLiteral("%1 faults, listed above").arg(m_case.faults.size());
}

namespace {

// The classes of a source file: the one it is named after and those whose constructors it holds.
QStringList classesOf(const QString& path, const QString& text)
{
    // The back-reference asks for the same name on both sides of "::", so "CFoo::CFoo(" matches
    // and "CFoo::show(" does not.
    static const QRegularExpression constructor(QStringLiteral("\\b([A-Z][A-Za-z0-9]+)::\\1\\("));
    // The part after the first underscore names a piece of a class split over several files:
    // "YavClientGlobal_geometry.cpp" gives "YavClientGlobal".
    QStringList names{QFileInfo(path).completeBaseName().section(QLatin1Char('_'), 0, 0)};
    for (auto it = constructor.globalMatch(text); it.hasNext();)
        names << it.next().captured(1);
    // The class a file is named after usually has its constructor there too and would be listed
    // twice.
    names.removeDuplicates();
    return names;
}

// Files that make glyphs: a code point of the icon font written in the forms the sources use, a
// glyph widget made, or a glyph helper of a panel family called.
bool makesGlyphs(const QString& text)
{
    static const QRegularExpression marks(QStringLiteral(
        "(?<![0-9A-Za-z_])0[xX](?:[eE][0-9A-Fa-f]{3}|[fF][0-8][0-9A-Fa-f]{2})(?![0-9A-Fa-f])|\\\\u(?:[eE][0-9A-Fa-f]{3}|[fF][0-8][0-9A-Fa-f]{2})|IconGlyph::|"
        "\\b(?:setUpGlyphButton|makeCloseGlyph|answerstyle::iconButton|DeviceCheckStyle::closeButton|HelpCenterStyle::backButton)\\("));
    return marks.match(text).hasMatch();
}

} // namespace

// The cases above open every window: each class whose source makes a glyph was on screen in one
// of them (a new window with glyphs needs its case).
void TestAppGlyphs::everyClassThatShowsGlyphsWasOnScreen()
{
    // Sources that make glyphs for the classes of other files, and the class that shows them.
    const QMap<QString, QString> shownBy = {
        {QStringLiteral("client/shellbase/IconGlyph.cpp"), QStringLiteral("CStudyTaskSetting")},
        {QStringLiteral("client/shellbase/YavClientGlobal.cpp"), QStringLiteral("CStudyTaskSetting")},
        {QStringLiteral("client/shellbase/YavClientGlobal_geometry.cpp"), QStringLiteral("CStudentHeadItem")},
        {QStringLiteral("client/shell/CYavClientControl.cpp"), QStringLiteral("CYqYavWebView")},
        {QStringLiteral("client/shell/YqDialogStyle.cpp"), QStringLiteral("CUpdateWindow")},
        {QStringLiteral("client/shell/YqDialogStyle.h"), QStringLiteral("CUpdateWindow")},
        {QStringLiteral("client/players/PlayerControls.cpp"), QStringLiteral("CVideoPlayerWidget")},
        {QStringLiteral("client/players/PlayerControls.h"), QStringLiteral("CVideoPlayerWidget")},
        {QStringLiteral("client/quiz/answer/AnswerStyle.h"), QStringLiteral("FormAnswerResult")},
        {QStringLiteral("client/quiz/exam/ExamStyle.h"), QStringLiteral("CCorrectingDataListItem")},
        {QStringLiteral("client/quiz/correcting/CorrectingLook.cpp"), QStringLiteral("FormExamCorrecting")},
        {QStringLiteral("client/devicecheck/DeviceCheckStyle.cpp"), QStringLiteral("FormDeviceDetect")},
        {QStringLiteral("client/devicecheck/help/HelpCenterStyle.cpp"), QStringLiteral("FormCommonQuestion")},
    };
    // The sources are read at run time from this directory. If it is not set or wrong, too few
    // files are found, and the check on their number below fails the test.
    const QString root = qEnvironmentVariable("YQ_SOURCE_DIR");
    QStringList missing;
    int files = 0;
    for (const QString& area : {QStringLiteral("client"), QStringLiteral("webview")}) {
        QDirIterator it(root + QLatin1Char('/') + area, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            if (!makesGlyphs(text))
                continue;
            ++files;
            const QString relative = QDir(root).relativeFilePath(path);
            // A file listed above is judged by the class given there and by nothing else. The keys
            // are paths relative to the root, so moving a source means changing its key.
            const QStringList names = shownBy.contains(relative) ? QStringList{shownBy.value(relative)} : classesOf(path, text);
            bool seen = false;
            for (const QString& name : names) {
                // Whole words are compared, so CFoo is not found in CFooBar, while a type such as
                // "(anonymous namespace)::CFoo" still counts. One class of the file on screen is
                // enough.
                const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(name));
                for (const QString& type : qAsConst(m_types))
                    seen = seen || word.match(type).hasMatch();
            }
            if (!seen)
                missing << QStringLiteral("%1 (%2)").arg(relative, names.join(QStringLiteral(", ")));
        }
    }
    // Guards against passing with nothing examined: a pattern that stopped matching or a wrong
    // directory would give an empty list too.
    QVERIFY2(files > 50, qPrintable(QString::number(files)));
    // The order of a directory walk is not defined; sorted, the lists of two runs can be compared.
    std::sort(missing.begin(), missing.end());
    for (const QString& file : qAsConst(missing))
        qWarning().noquote() << "never on screen:" << file;
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 sources with glyphs whose windows no case opened, listed above").arg(missing.size())));
}

// Supplies main() for the test. The moc output is included after it because the class with
// Q_OBJECT is defined in this source and not in a header.
YQ_WEBENGINE_TEST_MAIN(TestAppGlyphs)
#include "tst_appglyphs.moc"
