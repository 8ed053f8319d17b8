// Checks a help file written in the help viewer's text format and ships it:
//   vd_helpfile <source.txt> <output.hlp>
// Refuses (exit status 1, the problems on stderr) a source that is not a help
// file, has no topic 1, or has any problem the viewer would have to skip.
#include <QFile>
#include <cstdio>

#include "platform/help_file.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vd_helpfile <source.txt> <output.hlp>\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "vd_helpfile: cannot read %s\n", argv[1]);
        return 1;
    }
    const QByteArray bytes = in.readAll();
    const platform::help::Document doc = platform::help::parseHelp(bytes);
    QStringList problems = doc.problems;
    if (doc.isHelpFile && !platform::help::findTopic(doc, 1))
        problems << "there is no topic 1, which the game opens";
    if (!problems.isEmpty()) {
        for (const QString& p : problems)
            std::fprintf(stderr, "%s: %s\n", argv[1], p.toLocal8Bit().constData());
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "vd_helpfile: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
