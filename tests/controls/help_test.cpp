/*
 * Tests the help system: parseHelp turns a line-based text format into a Document of numbered
 * topics with HTML and a list of problems. The format has @help and @topic headers, paragraphs, ==
 * headings, - lists, **bold**, and [[n]] or [[n|text]] links. loadHelp reads a file from disk with
 * a size limit, and WinHelpA drives a single HelpViewer window placed beside the game. The shipped
 * help file and the build tool that checks a source before copying it are tested too. The
 * HelpWindow fixture writes kSample to a temporary file and opens a small game window. On teardown
 * it quits the viewer and flushes deferred deletes, so each test starts with no viewer.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QListWidget>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <cstring>

#include "platform/help_file.h"
#include "platform/help_viewer.h"
#include "support/case_name.h"
#include "support/pipe_writer.h"

using namespace platform;
using namespace platform::help;

namespace {

// Uses each feature once: a line starting with ';', a CRLF ending on the first topic header, a
// list item continued on an indented line, and characters that HTML must escape. Topic numbers 1,
// 2 and 7 leave gaps so lookup by number is exercised.
const char* const kSample =
    "; a comment\n"
    "@help Sample Help\n"
    "\n"
    "@topic 1 First Steps\r\n"
    "Drive **fast** and\n"
    "take the flags. See [[2]] or [[2|the keys]].\n"
    "\n"
    "== A <heading>\n"
    "- one item\n"
    "  that goes on\n"
    "- two & more\n"
    "After the list.\n"
    "@topic 2 Keys\n"
    "Arrows steer.\n"
    "@topic 7 Last\n"
    "Text.\n";

Document parse(const char* text) {
    return parseHelp(QByteArray(text));
}

}  // namespace

TEST(HelpFile, ReadsTopicsInOrderWithTheirNumbersAndTitles) {
    const Document doc = parse(kSample);
    EXPECT_TRUE(doc.isHelpFile);
    // An empty problems list means no line of kSample was rejected, including the ';' line and the
    // CRLF header.
    EXPECT_TRUE(doc.problems.isEmpty()) << doc.problems.join("\n").toStdString();
    EXPECT_EQ(doc.title, "Sample Help");
    ASSERT_EQ(doc.topics.size(), 3u);
    EXPECT_EQ(doc.topics[0].context, 1);
    EXPECT_EQ(doc.topics[0].title, "First Steps");
    EXPECT_EQ(doc.topics[1].context, 2);
    EXPECT_EQ(doc.topics[2].context, 7);
    EXPECT_EQ(doc.topics[2].title, "Last");
}

TEST(HelpFile, RendersParagraphsHeadingsListsBoldAndLinks) {
    const Document doc = parse(kSample);
    ASSERT_FALSE(doc.topics.empty());
    const QString html = doc.topics[0].html;
    // The topic title becomes an h2, and the lines of one paragraph join with single spaces. [[2]]
    // takes topic 2's title as its text, while [[2|the keys]] uses its own. == gives an h3, and
    // the indented line joins the list item above it.
    EXPECT_TRUE(html.contains("<h2>First Steps</h2>"));
    EXPECT_TRUE(
        html.contains("<p>Drive <b>fast</b> and take the flags. See "
                      "<a href=\"topic:2\">Keys</a> or <a href=\"topic:2\">the keys</a>.</p>"))
        << html.toStdString();
    EXPECT_TRUE(html.contains("<h3>A &lt;heading&gt;</h3>"));
    EXPECT_TRUE(
        html.contains("<ul>\n<li>one item that goes on</li>\n<li>two &amp; more</li>\n</ul>"))
        << html.toStdString();
    EXPECT_TRUE(html.contains("<p>After the list.</p>"));
}

TEST(HelpFile, FindsTopicsByContextNumber) {
    const Document doc = parse(kSample);
    // findTopic returns null both for a number no topic has and for 0. contextOfHref gives 0 for
    // anything other than topic: followed by a positive number.
    ASSERT_NE(findTopic(doc, 7), nullptr);
    EXPECT_EQ(findTopic(doc, 7)->title, "Last");
    EXPECT_EQ(findTopic(doc, 3), nullptr);
    EXPECT_EQ(findTopic(doc, 0), nullptr);
    EXPECT_EQ(contextOfHref(topicHref(7)), 7);
    EXPECT_EQ(contextOfHref("http://example.invalid/"), 0);
    EXPECT_EQ(contextOfHref("topic:x"), 0);
    EXPECT_EQ(contextOfHref("topic:-4"), 0);
}

// problems is the expected size of doc.problems.
struct DamagedCase {
    const char* what;
    const char* text;
    bool isHelpFile;
    std::vector<int> contexts;  // the topics that survive
    int problems;
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.what;
}

class DamagedHelp : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedHelp, KeepsWhatCanBeReadAndListsTheRest) {
    const DamagedCase& c = GetParam();
    const Document doc = parse(c.text);
    EXPECT_EQ(doc.isHelpFile, c.isHelpFile);
    std::vector<int> contexts;
    for (const Topic& t : doc.topics) contexts.push_back(t.context);
    EXPECT_EQ(contexts, c.contexts);
    EXPECT_EQ(doc.problems.size(), c.problems) << doc.problems.join("\n").toStdString();
}

// A text without an @help line is not a help file and yields one problem, even if @topic lines
// follow. Stray text before the first topic, each bad @topic header, a repeated number, and each
// link to a missing or malformed target add one problem. Text under a bad header is dropped
// without another. Unclosed markup, a missing title and invalid UTF-8 are not problems.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedHelp,
    ::testing::Values(
        DamagedCase{"empty", "", false, {}, 1},
        DamagedCase{"blank lines", "\n\n  \n", false, {}, 1},
        DamagedCase{"not a help file", "MZ\x90\x01\x02garbage\n@topic 1 A\n", false, {}, 1},
        DamagedCase{"no topics", "@help T\n", true, {}, 0},
        DamagedCase{
            "text before the first topic", "@help T\nstray\nmore\n@topic 1 A\nx\n", true, {1}, 1},
        DamagedCase{"bad topic numbers",
                    "@help T\n@topic x A\nskipped\n@topic 0 B\n@topic\n"
                    "@topic 3 C\nkept\n",
                    true,
                    {3},
                    3},
        DamagedCase{"a topic twice",
                    "@help T\n@topic 1 A\n@topic 1 B\nlost\n@topic 2 C\n",
                    true,
                    {1, 2},
                    1},
        DamagedCase{"links to no topic",
                    "@help T\n@topic 1 A\nsee [[9]] and [[x|y]] and [[]]\n",
                    true,
                    {1},
                    3},
        DamagedCase{
            "unclosed markup", "@help T\n@topic 1 A\n**open [[1 and - list\n", true, {1}, 0},
        DamagedCase{"a topic with no title", "@help T\n@topic 4\n", true, {4}, 0},
        DamagedCase{"invalid UTF-8", "@help T\n@topic 1 A\n\xff\xfe\xc3\n", true, {1}, 0}),
    [](const auto& i) { return vdtest::caseName(i.param.what); });

TEST(HelpFile, UnclosedMarkupStaysAsText) {
    // Unclosed ** and [[ are printed as they are, and < and > from the text are escaped, so they
    // never become tags.
    const Document doc = parse("@help T\n@topic 1 A\n**open [[1 and <b>\n");
    ASSERT_EQ(doc.topics.size(), 1u);
    EXPECT_TRUE(doc.topics[0].html.contains("<p>**open [[1 and &lt;b&gt;</p>"))
        << doc.topics[0].html.toStdString();
}

// A damaged file at the largest size read, one paragraph of link openings
// that never close: no opening may search the rest of the text again, or the
// parse takes hours.
TEST(HelpFile, ALargestFileOfUnclosedLinksIsReadInOnePass) {
    QByteArray text = "@help T\n@topic 1 A\n";
    while (text.size() + 2 < kMaxHelpFileBytes) text += "[[";
    const Document doc = parseHelp(text);
    ASSERT_EQ(doc.topics.size(), 1u);
    // Every opening stays literal text and none is reported as a problem.
    EXPECT_TRUE(doc.topics[0].html.startsWith("<h2>A</h2>\n<p>[[[[[["))
        << doc.topics[0].html.left(40).toStdString();
    EXPECT_TRUE(doc.problems.isEmpty());
}

TEST(HelpFile, MissingAndOversizedFilesAreNotRead) {
    QTemporaryDir dir;
    // A missing path, a directory, and a file one byte over kMaxHelpFileBytes all give an empty
    // result. resize creates the large file without writing its bytes.
    EXPECT_FALSE(loadHelp(dir.filePath("none.hlp").toStdString()));
    EXPECT_FALSE(loadHelp(dir.path().toStdString()));  // a folder
    const QString big = dir.filePath("big.hlp");
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(kMaxHelpFileBytes + 1));
    f.close();
    EXPECT_FALSE(loadHelp(big.toStdString()));
}

namespace {

class HelpWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath("vd_tbw.hlp").toStdString();
        QFile f(QString::fromStdString(path_));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kSample);
        game_ = new QWidget(nullptr, Qt::Window);
        // The game window is 150 pixels wide at x = 10, which leaves room for the viewer to its
        // right on a usual screen.
        game_->setGeometry(10, 10, 150, 300);
        game_->show();
    }
    void TearDown() override {
        // Closes any viewer left open. Its deletion is deferred, so posted deletes are flushed
        // before the game window goes and before the next test looks at HelpViewer::instance().
        WinHelpA(nullptr, "", HELP_QUIT, 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete game_;
    }

    QTemporaryDir dir_;
    std::string path_;
    QWidget* game_ = nullptr;
};

}  // namespace

TEST_F(HelpWindow, OpensAtTheAskedTopicBesideTheGame) {
    // A nonzero return means the topic was shown. The viewer is not modal, takes its title from
    // @help, and sits to the right of the game with the same top edge.
    EXPECT_NE(WinHelpA(game_, path_, HELP_CONTEXT, 1), 0);
    HelpViewer* v = HelpViewer::instance();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    EXPECT_FALSE(v->isModal());
    EXPECT_EQ(v->windowTitle(), "Sample Help");
    EXPECT_EQ(v->currentContext(), 1);
    EXPECT_TRUE(v->browser()->toPlainText().contains("First Steps"));
    EXPECT_EQ(v->contents()->count(), 3);
    EXPECT_EQ(v->contents()->currentRow(), 0);
    EXPECT_GT(v->frameGeometry().left(), game_->frameGeometry().right());
    EXPECT_EQ(v->frameGeometry().top(), game_->frameGeometry().top());
}

TEST_F(HelpWindow, OneViewerServesEveryCallAndFollowsLinksAndContents) {
    // Every call reuses the single instance. A link to missing topic 99 leaves the current topic,
    // and selecting row 2 of the contents shows the third topic, number 7.
    WinHelpA(game_, path_, HELP_CONTEXT, 7);
    HelpViewer* v = HelpViewer::instance();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->currentContext(), 7);
    WinHelpA(game_, path_, HELP_CONTEXT, 2);
    EXPECT_EQ(HelpViewer::instance(), v);
    EXPECT_EQ(v->currentContext(), 2);
    emit v->browser()->anchorClicked(QUrl("topic:1"));
    EXPECT_EQ(v->currentContext(), 1);
    emit v->browser()->anchorClicked(QUrl("topic:99"));
    EXPECT_EQ(v->currentContext(), 1);
    v->contents()->setCurrentRow(2);
    EXPECT_EQ(v->currentContext(), 7);
}

TEST_F(HelpWindow, AnUnknownContextShowsTheFirstTopic) {
    // An unknown context falls back to the file's first topic, number 1, and still returns
    // nonzero.
    EXPECT_NE(WinHelpA(game_, path_, HELP_CONTEXT, 42), 0);
    ASSERT_NE(HelpViewer::instance(), nullptr);
    EXPECT_EQ(HelpViewer::instance()->currentContext(), 1);
}

TEST_F(HelpWindow, CentredWhenThereIsNoRoomToTheRight) {
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    // With the game only 250 pixels from the right edge of the available area, the viewer cannot
    // fit beside it and is centred on the screen instead, to within a pixel.
    game_->move(avail.right() - 250, 10);
    WinHelpA(game_, path_, HELP_CONTEXT, 1);
    HelpViewer* v = HelpViewer::instance();
    ASSERT_NE(v, nullptr);
    const QPoint centre = v->frameGeometry().center();
    EXPECT_NEAR(centre.x(), avail.center().x(), 1);
    EXPECT_NEAR(centre.y(), avail.center().y(), 1);
}

TEST_F(HelpWindow, AMissingOrDamagedFileReturnsZeroAndSaysSo) {
    // A file that cannot be loaded returns 0 but still opens the viewer with a message, no current
    // topic and an empty contents list. A second failure reuses the same window.
    EXPECT_EQ(WinHelpA(game_, dir_.filePath("none.hlp").toStdString(), HELP_CONTEXT, 1), 0);
    HelpViewer* v = HelpViewer::instance();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->currentContext(), 0);
    EXPECT_TRUE(v->browser()->toPlainText().contains("could not be read"));
    EXPECT_EQ(v->contents()->count(), 0);

    QFile junk(dir_.filePath("junk.hlp"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("\x00\x01\x02 not help", 12);
    junk.close();
    EXPECT_EQ(WinHelpA(game_, junk.fileName().toStdString(), HELP_CONTEXT, 1), 0);
    EXPECT_EQ(HelpViewer::instance(), v);

    // A good file afterwards is shown in the same window.
    EXPECT_NE(WinHelpA(game_, path_, HELP_CONTEXT, 1), 0);
    EXPECT_EQ(v->currentContext(), 1);
}

// A pipe named like the help file is a help file that cannot be read, at
// once; the real file afterwards is shown.
TEST_F(HelpWindow, APipeInPlaceOfTheHelpFileIsAnsweredAtOnceAsUnreadable) {
    const std::string pipePath = dir_.filePath("pipe.hlp").toStdString();
    // The pipe would supply kSample to a reader. The readersReleased check fails with "waited for
    // a writer" if WinHelpA blocked on the pipe instead of treating it at once as unreadable.
    testsupport::PipeInPlaceOfFile pipe(
        pipePath, std::vector<uint8_t>(kSample, kSample + std::strlen(kSample)));
    ASSERT_TRUE(pipe.made());
    EXPECT_EQ(WinHelpA(game_, pipePath, HELP_CONTEXT, 1), 0);
    EXPECT_EQ(pipe.readersReleased(), 0) << "waited for a writer";
    HelpViewer* v = HelpViewer::instance();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->browser()->toPlainText(),
              QString("The help file %1 could not be read.").arg(QString::fromStdString(pipePath)));
    EXPECT_NE(WinHelpA(game_, path_, HELP_CONTEXT, 1), 0);
    EXPECT_EQ(v->currentContext(), 1);
}

TEST_F(HelpWindow, QuitClosesTheViewerAndOtherCommandsDoNothing) {
    // Command 3 is handled as neither a context nor a quit, so it returns 0 and creates no viewer.
    EXPECT_EQ(WinHelpA(game_, path_, 3, 0), 0);
    EXPECT_EQ(HelpViewer::instance(), nullptr);
    WinHelpA(game_, path_, HELP_CONTEXT, 1);
    ASSERT_NE(HelpViewer::instance(), nullptr);
    EXPECT_NE(WinHelpA(game_, path_, HELP_QUIT, 0), 0);
    // HELP_QUIT only schedules the deletion, so deferred deletes are flushed before checking that
    // the instance is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(HelpViewer::instance(), nullptr);
}

TEST(ShippedHelp, IsTheCheckedSourceWithEveryTopicReadable) {
    // The help file in the game folder must equal the checked-in source byte for byte. It must
    // also parse without problems and have topic 1 titled How to Play.
    const std::string shipped = std::string(VD_GAME_DIR) + "/vd_tbw.hlp";
    QFile out(QString::fromStdString(shipped));
    QFile src(QString(VD_SOURCE_DIR) + "/assets/help/vd_tbw.hlp.txt");
    ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << shipped;
    ASSERT_TRUE(src.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), src.readAll());

    const auto doc = loadHelp(shipped);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->problems.isEmpty()) << doc->problems.join("\n").toStdString();
    const Topic* first = findTopic(*doc, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->title, "How to Play");
}

TEST(HelpChecker, RefusesADamagedSourceAndShipsAGoodOne) {
    QTemporaryDir dir;
    const QString tool = QString(VD_BINARY_DIR) + "/tools/helpfile/vd_helpfile";
    const QString bad = dir.filePath("bad.txt"), good = dir.filePath("good.txt");
    QFile b(bad), g(good);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly) && g.open(QIODevice::WriteOnly));
    // The only link in this source points at missing topic 5, which is enough for the checker to
    // refuse it.
    b.write("@help T\n@topic 2 Only\nsee [[5]]\n");
    g.write(kSample);
    b.close();
    g.close();

    const QString badOut = dir.filePath("bad.hlp"), goodOut = dir.filePath("good.hlp");
    // The refused source gives exit code 1 and no output file. The good source gives 0 and is
    // copied unchanged.
    EXPECT_EQ(QProcess::execute(tool, {bad, badOut}), 1);
    EXPECT_FALSE(QFile::exists(badOut));
    EXPECT_EQ(QProcess::execute(tool, {good, goodOut}), 0);
    QFile shipped(goodOut);
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    EXPECT_EQ(shipped.readAll(), QByteArray(kSample));
}
