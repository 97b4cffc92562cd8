// ectokenise SOURCE... OUTDIR: writes each edit-check source file's token stream
// into OUTDIR under the source's file name.
#include "ecsourcecompiler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: ectokenise SOURCE... OUTDIR\n");
        return 1;
    }
    const QDir out(args.takeLast());
    for (const QString &path : args) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "Error: cannot read %s\n", qPrintable(path));
            return 1;
        }
        EcSourceCompiler compiler;
        if (!compiler.addSource(QFileInfo(path).fileName(), in.readAll())) {
            std::fprintf(stderr, "Error: %s\n", qPrintable(compiler.errorString()));
            return 1;
        }
        QFile target(out.filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".tok")));
        if (!target.open(QIODevice::WriteOnly) || target.write(compiler.tokens()) != compiler.tokens().size()) {
            std::fprintf(stderr, "Error: cannot write %s\n", qPrintable(target.fileName()));
            return 1;
        }
    }
    return 0;
}
