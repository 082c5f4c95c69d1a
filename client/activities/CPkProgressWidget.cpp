/*
 * Fixes its size at construction; setProgress() stores both shares exactly as given.
 */
#include "CPkProgressWidget.h"

CPkProgressWidget::CPkProgressWidget(int width, int height, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(width, height);
}

void CPkProgressWidget::setProgress(int left, int right)
{
    m_left = left;
    m_right = right;
}
