#include "testdata.h"

namespace TestData {

QString path(const QString &relative)
{
    return QStringLiteral(ZT_TEST_DATA_DIR "/") + relative;
}

QString sourcePath(const QString &relative)
{
    return QStringLiteral(ZT_SOURCE_DIR "/") + relative;
}

} // namespace TestData
