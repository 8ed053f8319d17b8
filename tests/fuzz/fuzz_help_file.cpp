// The help file reader and what the viewer shows: any text parses, every
// topic is found by its number and its links lead back to numbers, and the
// topic's page is laid out by the viewer's text document.
#include <QTextDocument>
#include <cstdint>

#include "fuzz_check.h"
#include "fuzz_qt.h"
#include "platform/help_file.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::startQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace platform::help;
    const Document doc =
        parseHelp(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    for (const Topic& t : doc.topics) {
        const Topic* found = findTopic(doc, t.context);
        FUZZ_CHECK(found != nullptr && found->context == t.context);
        FUZZ_CHECK(contextOfHref(topicHref(t.context)) == t.context);
    }
    if (!doc.topics.empty()) {
        QTextDocument page;
        page.setHtml(doc.topics.front().html);
        page.setTextWidth(400);
        FUZZ_CHECK(page.size().height() >= 0);
    }
    return 0;
}
