#include "net/waitprompt.h"

namespace {
WaitPrompt::Factory &factory()
{
    static WaitPrompt::Factory f;
    return f;
}
}

WaitPrompt::WaitPrompt(QObject *parent)
    : QObject(parent)
{
}

WaitPrompt::~WaitPrompt() = default;

void WaitPrompt::setFactory(Factory f)
{
    factory() = std::move(f);
}

WaitPrompt *WaitPrompt::create()
{
    return factory() ? factory()() : nullptr;
}

#include "moc_waitprompt.cpp"
