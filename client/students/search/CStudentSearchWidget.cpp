#include "CStudentSearchWidget.h"

#include "CCommonSearchEdit.h"
#include "StudentsUi.h"

#include <QHBoxLayout>
#include <QPushButton>

CStudentSearchWidget::CStudentSearchWidget(QWidget* parent)
    : QWidget(parent)
{
    setFocus(Qt::OtherFocusReason);
    setFixedHeight(39);
    m_edit = new CCommonSearchEdit(12, this);
    m_edit->setFixedHeight(24);
    m_cancel = new QPushButton(tr("cancel"), this);
    m_cancel->setFixedWidth(30);
    m_cancel->setCursor(Qt::PointingHandCursor);
    // Text only, on the roster's transparent box: a sheet without its own background and border
    // would leave the native bevel, drawn black for the transparent background above it.
    m_cancel->setStyleSheet(QStringLiteral(
        "QPushButton{background:transparent;border:none;color:#FFFFFF;font-size:12px;line-height:17px;font-weight:500;}"));
    m_cancel->hide();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 5);
    row->setSpacing(0);
    row->addWidget(m_edit);
    row->addSpacing(3);
    row->addWidget(m_cancel);

    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_cancel->hide();
        setSearchText(QString());
        emit cancelSearch();
    });
    connect(m_edit, &CCommonSearchEdit::searchFocusIn, this, [this] {
        m_cancel->show();
        StudentsUi::track(QStringLiteral("zbj_bjxx_ss"));
        emit startSearch();
    });
    connect(m_edit, &CCommonSearchEdit::searchFocusOut, this, [this] {
        // Leaving for the cancel button: its click cancels.
        if (m_cancel->testAttribute(Qt::WA_UnderMouse))
            return;
        const QString text = m_edit->text();
        if (!text.isEmpty())
            emit finishSearch(text, true);
        else
            emit m_cancel->clicked(false);
    });
    connect(m_edit, &CCommonSearchEdit::searchTextChanged, this, &CStudentSearchWidget::editingSearch);
    connect(m_edit, &CCommonSearchEdit::searchReturnPressed, this, [this] { emit finishSearch(m_edit->text(), true); });
}

void CStudentSearchWidget::setSearchText(const QString& text)
{
    if (m_edit->text() == text)
        return;
    const QSignalBlocker blocker(m_edit);
    m_edit->setText(text);
}
