#pragma once

#include "yqscreenshot_global.h"

#include <QWidget>

class FileNameHandler;
class QLineEdit;
class QPushButton;
class StrftimeChooserWidget;

/// The file-name page of the configuration window: pattern field, placeholder grid, preview.
/// The field may hold unsaved edits; a refresh replaces them with the stored pattern.
/// GUI thread only.
class YQSCREENSHOT_EXPORT FileNameEditor : public QWidget
{
    Q_OBJECT
public:
    explicit FileNameEditor(QWidget *parent = nullptr);

    static constexpr int maxPatternLength = 70;

public slots:
    void addToNameEditor(QString text);
    void updateComponents();

private slots:
    void savePattern();
    void showParsedPattern(const QString &text);
    void resetName();

private:
    FileNameHandler *m_nameHandler = nullptr;
    QLineEdit *m_nameEditor = nullptr;
    QLineEdit *m_outputLabel = nullptr;
    StrftimeChooserWidget *m_buttonList = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_resetButton = nullptr;
    QPushButton *m_clearButton = nullptr;
};
