/*
 * Builds one result row and switches it between waiting and finished. clear() empties the texts,
 * turns the colours back to good and shows the loading mark; the setters then fill in a result and
 * stopLoading() hides the mark. These calls are independent, so the owner has to make each of them
 * for a finished row. The verdict's only store is the "good" property of the labels, which the
 * style sheet reads for the colour and isGood() reads back.
 */
#include "CHelpListItem.h"

#include "CLoadingLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVariant>
#include <QVBoxLayout>

namespace {

const char kStyle[] =
    "CHelpListItem{background:#ffffff;}"
    "QLabel#name_label{font-size:14px;font-weight:bold;color:#333333;}"
    "QLabel#data_label, QLabel#evaluate_label{font-size:14px;}"
    "QLabel#data_label[good=true], QLabel#evaluate_label[good=true]{color:rgba(34, 216, 161, 1);}"
    "QLabel#data_label[good=false], QLabel#evaluate_label[good=false]{color:rgba(239, 76, 79, 1);}"
    "QLabel#tip_label{font-size:12px;color:#999999;}";

// The rows show measured values and the server's suggestions: plain text, never markup.
QLabel* named(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

// blockSignals() returns the earlier setting, which is put back afterwards, so a label that was
// already blocked stays blocked.
void setBlocked(QLabel* label, const QString& text)
{
    const bool blocked = label->blockSignals(true);
    label->setText(text);
    label->blockSignals(blocked);
}

} // namespace

CHelpListItem::CHelpListItem(const QString& name, QWidget* parent)
    : QWidget(parent)
{
    // A plain QWidget subclass paints no style sheet background without this attribute; the white
    // of the row would be missing.
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(45);
    setMinimumWidth(500);
    setStyleSheet(QLatin1String(kStyle));

    m_icon = named(this, "icon_label");
    m_icon->setFixedSize(38, 38);
    m_name = named(this, "name_label");
    m_name->setText(name);
    m_data = named(this, "data_label");
    m_evaluate = named(this, "evaluate_label");
    m_tip = named(this, "tip_label");
    // Set before the row is first shown, so the [good=true] rules match from the start; without
    // the property neither colour rule would apply.
    m_data->setProperty("good", true);
    m_evaluate->setProperty("good", true);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(16);
    row->addWidget(m_icon);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_line = new QHBoxLayout;
    m_line->setContentsMargins(0, 0, 0, 0);
    m_line->setSpacing(10);
    m_line->addWidget(m_name);
    createLoading();
    m_line->addWidget(m_data);
    m_line->addWidget(m_evaluate);
    m_line->addStretch();
    column->addLayout(m_line);
    column->addWidget(m_tip);
    row->addLayout(column);
    row->addStretch();
}

// Needs m_line with the name already at index 0. Inserting at 1 puts the mark right after the
// name, both during construction and when clear() builds a new one in front of the value.
void CHelpListItem::createLoading()
{
    m_loading = new CLoadingLabel(this);
    m_loading->setObjectName(QStringLiteral("loading"));
    m_loading->setFixedSize(16, 16);
    m_loading->setLoadingPic(QStringLiteral(":/res/images/device_detect/loading.gif"));
    m_loading->onUpdateState(Loading);
    m_line->insertWidget(1, m_loading);
}

void CHelpListItem::setIconLabel(const QString& path)
{
    m_icon->setStyleSheet(QStringLiteral("QLabel#icon_label{border-image:url(%1);}").arg(path));
    m_icon->update();
}

void CHelpListItem::setHelpData(const QString& text)
{
    setBlocked(m_data, text);
}

void CHelpListItem::setHelpEvaluate(const QString& text)
{
    setBlocked(m_evaluate, text);
}

void CHelpListItem::setHelpTip(const QString& text)
{
    setBlocked(m_tip, text);
    update();
}

// Style sheet rules on a property are matched when a widget is polished, so changing the property
// alone would leave the old colour. Both labels get the same value, which is why isGood() can ask
// just one.
void CHelpListItem::setEvaluateProperty(bool good)
{
    for (QLabel* label : {m_data, m_evaluate}) {
        label->style()->unpolish(label);
        label->setProperty("good", good);
        label->style()->polish(label);
    }
}

void CHelpListItem::clear()
{
    setHelpData(QString());
    setHelpEvaluate(QString());
    setHelpTip(QString());
    setEvaluateProperty(true);
    // The QPointer turns null if the mark was destroyed elsewhere; the row then gets a new one.
    if (!m_loading)
        createLoading();
    m_loading->onUpdateState(Loading);
    m_loading->show();
}

// `ok` reaches only the mark, which is hidden either way; the colours are left to
// setEvaluateProperty().
void CHelpListItem::stopLoading(bool ok)
{
    if (!m_loading)
        return;
    m_loading->onUpdateState(ok ? Success : Failure);
    m_loading->hide();
}

QString CHelpListItem::helpData() const
{
    return m_data->text();
}

QString CHelpListItem::helpEvaluate() const
{
    return m_evaluate->text();
}

QString CHelpListItem::helpTip() const
{
    return m_tip->text();
}

bool CHelpListItem::isGood() const
{
    return m_data->property("good").toBool();
}

bool CHelpListItem::isLoading() const
{
    // isHidden() tells whether the mark itself was hidden, not whether it is on screen: a waiting
    // row on a page not yet shown still counts as loading.
    return m_loading && !m_loading->isHidden();
}
