#pragma once

#include "widgets/askform.h"

namespace Ui {
class AskForm2;
}

// AskForm whose informative text is a label or, in rich-text mode, HTML in a
// scrolling text browser; an empty question hides the question label.
class AskForm2 : public AskForm
{
    Q_OBJECT

public:
    explicit AskForm2(QWidget *parent = nullptr, bool richText = false);
    ~AskForm2() override;

    void setMessage(const QString &title, const QString &info, const QString &question, bool wordWrap = true) override;

private:
    std::unique_ptr<Ui::AskForm2> ui;
    bool m_richText;
};
