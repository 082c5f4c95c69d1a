/*
 * Shows a fixed-size confirm box that centres itself over its parent's window and answers through
 * signals. Each button emits its own signal and then closes the box, which deletes it. A box
 * therefore has to be created with new, and its pointer must not be used after an answer.
 */
#include "CPlainMessageBox.h"

#include "YqDialogStyle.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>


CPlainMessageBox::CPlainMessageBox(QWidget* parent, bool modal)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(modal ? Qt::ApplicationModal : Qt::WindowModal);
    // The body sits 10 px inside on each side, leaving a transparent margin around its rounded
    // corners: 360 + 20 = 380 and 200 + 20 = 220.
    setFixedSize(380, 220);

    QWidget* body = YqDialogStyle::makeBody(
        this, QStringLiteral("MessageBoxBody"),
        QStringLiteral("QWidget#MessageBoxBody{border-radius:10px;background-color:rgb(255,255,255);}"), QRect(10, 10, 360, 200));

    m_message = new QLabel(body);
    m_message->setGeometry(20, 36, 320, 90);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setStyleSheet(QStringLiteral(
        "QLabel{font-family:\"Microsoft YaHei\";font-size:16px;font-weight:400;color:#333333;}"));

    m_left = YqDialogStyle::makeButton(body, YqDialogStyle::Outline, QStringLiteral("取消"), QRect(60, 140, 110, 36));
    m_right = YqDialogStyle::makeButton(body, YqDialogStyle::Filled, QStringLiteral("确定"), QRect(190, 140, 110, 36));
    QPushButton* closeGlyph =
        YqDialogStyle::makeCloseGlyph(body, QStringLiteral("QPushButton{background:transparent;border:none;color:#999999}"));

    // The signal goes out before close(), so directly connected receivers still find the box and
    // its message in place.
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

// Hiding the left button moves the right one from x 190 to (360 - 110) / 2 = 125; showing it again
// restores 190.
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
    // No parent, or one without a size, falls back to the primary screen. A parent window at (100,
    // 100) of 1000 by 700 puts the box at x = 100 + (1000 - 380) / 2 = 410 and y = 100 + (700 -
    // 220) / 2 = 340.
    if (area.isEmpty()) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        area = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    }
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    QDialog::showEvent(event);
}
