#include "scriptedasker.h"

bool ScriptedAsker::askToContinue(const QString &title, const QString &message)
{
    titles.append(title);
    messages.append(message);
    return answer;
}
