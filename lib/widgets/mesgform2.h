#pragma once

#include "widgets/mesgform.h"

namespace Ui {
class MesgForm2;
}

// A message whose text is either a label or, in rich-text mode, HTML in a
// scrolling text browser.
class MesgForm2 : public MesgForm
{
    Q_OBJECT

public:
    explicit MesgForm2(QWidget *parent = nullptr, bool richText = false);
    ~MesgForm2() override;

    // Rich-text mode: the text is HTML (word wrap ignored); outside text in it
    // must be escaped by the caller. Links in it are not followed.
    void setMessage(const QString &text, bool wordWrap = true) override;

private:
    std::unique_ptr<Ui::MesgForm2> ui;
    bool m_richText;
};
