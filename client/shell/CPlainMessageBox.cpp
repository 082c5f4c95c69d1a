#include "CPlainMessageBox.h"

#include "YavClientGlobal.h"

#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

const char kOutlineStyle[] =
    "QPushButton{border: 1px solid #F32735;border-radius:6px;background-color:#ffffff;font-size:14px;"
    "font-weight:500;color:#F32735;}";
const char kFilledStyle[] =
    "QPushButton{border-style:solid;border-width:0px;border-radius:6px;background-color:#F32735;"
    "font-size:14px;font-weight:500;color:#ffffff;}";

QPushButton* makeButton(QWidget* parent, const char* style, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setStyleSheet(QLatin1String(style));
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

CPlainMessageBox::CPlainMessageBox(QWidget* parent, bool modal)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(modal ? Qt::ApplicationModal : Qt::WindowModal);
    setFixedSize(380, 220);

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("MessageBoxBody"));
    body->setGeometry(10, 10, 360, 200);
    body->setStyleSheet(QStringLiteral("QWidget#MessageBoxBody{border-radius:10px;background-color:rgb(255,255,255);}"));
    auto* shadow = new QGraphicsDropShadowEffect(body);
    shadow->setBlurRadius(10);
    shadow->setColor(QColor(QStringLiteral("#515151")));
    shadow->setOffset(0, 0);
    body->setGraphicsEffect(shadow);

    m_message = new QLabel(body);
    m_message->setGeometry(20, 36, 320, 90);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setStyleSheet(QStringLiteral(
        "QLabel{font-family:\"Microsoft YaHei\";font-size:16px;font-weight:400;color:#333333;}"));

    m_left = makeButton(body, kOutlineStyle, QStringLiteral("取消"));
    m_left->setGeometry(60, 140, 110, 36);
    m_right = makeButton(body, kFilledStyle, QStringLiteral("确定"));
    m_right->setGeometry(190, 140, 110, 36);

    auto* closeGlyph = new QPushButton(body);
    closeGlyph->setGeometry(330, 10, 15, 15);
    closeGlyph->setFocusPolicy(Qt::NoFocus);
    closeGlyph->setCursor(Qt::PointingHandCursor);
    closeGlyph->setStyleSheet(QStringLiteral("QPushButton{background:transparent;color:#999999}"));
    QFont glyph = YavClientGlobal::getIconFont(16);
    closeGlyph->setFont(glyph);
    closeGlyph->setText(QString(QChar(0xE653)));

    connect(m_left, &QPushButton::clicked, this, [this] {
        emit sigBtLeftClicked();
        close();
    });
    connect(m_right, &QPushButton::clicked, this, [this] {
        emit sigBtRightClicked();
        close();
    });
    connect(closeGlyph, &QPushButton::clicked, this, [this] {
        emit sigBtCloseClicked();
        close();
    });
}

void CPlainMessageBox::setMessage(const QString& text)
{
    m_message->setText(text);
}

void CPlainMessageBox::setLeftButtonText(const QString& text)
{
    m_left->setText(text);
}

void CPlainMessageBox::setRightButtonText(const QString& text)
{
    m_right->setText(text);
}

void CPlainMessageBox::setLeftButtonVisible(bool visible)
{
    m_left->setVisible(visible);
    // One button stands in the middle.
    m_right->move(visible ? 190 : 125, m_right->y());
}

QString CPlainMessageBox::message() const
{
    return m_message->text();
}

void CPlainMessageBox::showEvent(QShowEvent* event)
{
    QWidget* anchor = parentWidget() ? parentWidget()->window() : nullptr;
    QRect area = anchor ? QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size()) : QRect();
    if (area.isEmpty()) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        area = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    }
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    QDialog::showEvent(event);
}
