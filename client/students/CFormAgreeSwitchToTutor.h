#pragma once
// The tutor's form to take over the class from the teacher. Least form: an empty window.
#include <QWidget>

class CFormAgreeSwitchToTutor : public QWidget
{
    Q_OBJECT
public:
    explicit CFormAgreeSwitchToTutor(QWidget* parent);
};
