/*
 * Edits the stored file-name pattern and shows a live preview of the resulting name. Text reaches
 * the field by typing, from the placeholder grid or from the configuration, and a change of text
 * runs showParsedPattern(), which asks the name handler for the preview. Edits stay in the field
 * until savePattern() hands them to the handler; resetName() and updateComponents() overwrite them
 * with the stored pattern.
 */
#include "filenameeditor.h"

#include "confighandler.h"
#include "filenamehandler.h"
#include "strftimechooserwidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FileNameEditor::FileNameEditor(QWidget *parent)
    : QWidget(parent)
{
    m_nameHandler = new FileNameHandler(this);
    m_nameEditor = new QLineEdit(this);
    m_nameEditor->setObjectName(QStringLiteral("patternField"));
    // The limit also applies to setText(), so a longer stored pattern or an appended placeholder
    // is cut at 70 characters.
    m_nameEditor->setMaxLength(maxPatternLength);
    m_outputLabel = new QLineEdit(this);
    m_outputLabel->setObjectName(QStringLiteral("previewField"));
    m_outputLabel->setDisabled(true);

    // The disabled preview looks like an ordinary field.
    m_outputLabel->setStyleSheet(QStringLiteral("color: %1").arg(palette().color(QPalette::WindowText).name()));
    QPalette pal = m_outputLabel->palette();
    const QPalette::ColorRole role = m_outputLabel->backgroundRole();
    pal.setColor(QPalette::Active, role, pal.color(QPalette::Disabled, role));
    m_outputLabel->setPalette(pal);

    connect(m_nameEditor, &QLineEdit::textChanged, this, &FileNameEditor::showParsedPattern);
    // Needs the handler and both fields, so it runs after they are created.
    updateComponents();

    m_buttonList = new StrftimeChooserWidget(this);
    connect(m_buttonList, &StrftimeChooserWidget::variableEmitted, this, &FileNameEditor::addToNameEditor);

    m_saveButton = new QPushButton(tr("Save"), this);
    m_saveButton->setToolTip(tr("Saves the pattern"));
    connect(m_saveButton, &QPushButton::clicked, this, &FileNameEditor::savePattern);
    m_resetButton = new QPushButton(tr("Reset"), this);
    m_resetButton->setToolTip(tr("Restores the saved pattern"));
    connect(m_resetButton, &QPushButton::clicked, this, &FileNameEditor::resetName);
    m_clearButton = new QPushButton(tr("Clear"), this);
    m_clearButton->setToolTip(tr("Deletes the name"));
    // Empties the field alone; the stored pattern stays until Save, so Reset can still bring it
    // back.
    connect(m_clearButton, &QPushButton::clicked, m_nameEditor, &QLineEdit::clear);

    auto *layout = new QVBoxLayout(this);
    auto *infoLabel = new QLabel(tr("Edit the name of your captures:"), this);
    infoLabel->setFixedHeight(20);
    layout->addWidget(infoLabel);
    layout->addWidget(m_buttonList);
    layout->addWidget(new QLabel(tr("Edit:"), this));
    layout->addWidget(m_nameEditor);
    layout->addWidget(new QLabel(tr("Preview:"), this));
    layout->addWidget(m_outputLabel);
    auto *row = new QHBoxLayout();
    row->addWidget(m_saveButton);
    row->addWidget(m_resetButton);
    row->addWidget(m_clearButton);
    layout->addLayout(row);
}

// Appends at the end of the text, not at the cursor, then returns the focus to the field so that
// typing can go on after a click in the grid.
void FileNameEditor::addToNameEditor(QString text)
{
    m_nameEditor->setText(m_nameEditor->text() + text);
    m_nameEditor->setFocus();
}

void FileNameEditor::updateComponents()
{
    m_nameEditor->setText(ConfigHandler().filenamePatternValue());
    // Set directly because textChanged is not emitted when the stored pattern equals the text
    // already in the field.
    m_outputLabel->setText(m_nameHandler->parsedPattern());
}

void FileNameEditor::savePattern()
{
    m_nameHandler->setPattern(m_nameEditor->text());
}

void FileNameEditor::showParsedPattern(const QString &text)
{
    m_outputLabel->setText(m_nameHandler->parseFilename(text));
}

void FileNameEditor::resetName()
{
    m_nameEditor->setText(ConfigHandler().filenamePatternValue());
}
