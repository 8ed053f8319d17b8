/*
 * Compiles song text into Standard MIDI File bytes in two stages. parseSong reads line by line:
 * header words set Song fields, "pattern" and "end" collect token lists by name, and "track"
 * starts a Part whose following lines form its body. A Writer per part then expands that body,
 * recursing into played patterns, into timed Notes. midiFile writes the file header, a conductor
 * track with title, time, key and tempo, and one track per part, each built from events sorted by
 * tick and written with delta times. Every error throws SongError carrying a source line number.
 */
#include "midic.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

namespace midic {

namespace {

// Each token keeps its source line so that errors found during later expansion still point at the
// right line.
struct Token {
    std::string text;
    int line;
};

[[noreturn]] void error(int line, const std::string& what) {
    throw SongError("line " + std::to_string(line) + ": " + what);
}

// std::stoi's invalid_argument and out_of_range both derive from std::logic_error. The used count
// rejects trailing text such as "12a". stoi accepts a leading '+', which lets "+12" serve as a
// transposition.
int parseInt(const std::string& s, int line, int lo, int hi) {
    int v = 0;
    try {
        size_t used = 0;
        v = std::stoi(s, &used);
        if (used != s.size()) error(line, "not a whole number: " + s);
    } catch (const std::logic_error&) {
        error(line, "not a whole number: " + s);
    }
    if (v < lo || v > hi)
        error(line, s + " is outside " + std::to_string(lo) + " to " + std::to_string(hi));
    return v;
}

// Drum names are looked up before note names, and Writer::note never transposes them.
const std::map<std::string, int>& drumKeys() {
    static const std::map<std::string, int> keys = {
        {"kick", 36},    {"rim", 37},   {"snare", 38},    {"clap", 39},    {"tom4", 41},
        {"hat", 42},     {"tom3", 45},  {"pedalhat", 44}, {"openhat", 46}, {"tom2", 47},
        {"tom1", 50},    {"crash", 49}, {"ride", 51},     {"tamb", 54},    {"splash", 55},
        {"cowbell", 56}, {"shaker", 70}};
    return keys;
}

// A key name ("F#3", "snare") to its MIDI key.
int keyOf(const std::string& s, int line) {
    auto drum = drumKeys().find(s);
    if (drum != drumKeys().end()) return drum->second;
    // Semitones above C for each letter A to G. "F#3" gives 5, plus 1 for the sharp, plus
    // (3+1)*12, which is 54; "C4" gives 60.
    static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A to G
    if (s.empty() || s[0] < 'A' || s[0] > 'G') error(line, "not a note: " + s);
    int key = kSteps[s[0] - 'A'];
    size_t i = 1;
    if (i < s.size() && s[i] == '#')
        key += 1, ++i;
    else if (i < s.size() && s[i] == 'b')
        key -= 1, ++i;
    if (i >= s.size()) error(line, "note without octave: " + s);
    // Octaves run from -1 to 9, so C-1 is key 0 and G9 is 127, while G#9 (128) or Cb-1 (-1) fail
    // the range check below.
    int octave = parseInt(s.substr(i), line, -1, 9);
    key += (octave + 1) * 12;
    if (key < 0 || key > 127) error(line, "note out of range: " + s);
    return key;
}

// "/4.", "/8*3": ticks.
int64_t durationOf(const std::string& s, int line) {
    // Takes the text after the slash. "8*3" means three eighths, and "4." means a quarter with one
    // dot.
    size_t star = s.find('*');
    std::string base = s.substr(0, star);
    int times = star == std::string::npos ? 1 : parseInt(s.substr(star + 1), line, 1, 64);
    int dots = 0;
    while (!base.empty() && base.back() == '.') base.pop_back(), ++dots;
    int division = parseInt(base, line, 1, 32);
    // A power of two has no bits in common with one less than itself: 8 & 7 is 0, but 6 & 5 is 4,
    // so 6 is rejected.
    if (division & (division - 1)) error(line, "not a note length: /" + s);
    // A whole note is four quarters, so /8 gives half a quarter's ticks.
    int64_t ticks = int64_t{kTicksPerQuarter} * 4 / division;
    int64_t add = ticks;
    // Each dot adds half of the previous addition, so "4.." gives 1 + 1/2 + 1/4 = 1.75 quarters.
    for (int d = 0; d < dots; ++d) add /= 2, ticks += add;
    return ticks * times;
}

constexpr int64_t kMostSteps = 1'000'000;

// tick, duration and velocity belong to the whole part and are never restored after a pattern
// returns. A length or velocity set inside a pattern stays in force for the notes after it.
struct Writer {
    const Song& song;
    const std::map<std::string, std::vector<Token>>& patterns;
    Part& part;
    int64_t tick = 0;
    int64_t duration = kTicksPerQuarter;
    int velocity = 100;
    int depth = 0;
    int64_t steps = 0;  // patterns entered, words and chord notes played, over the whole part

    // Repeats within repeats can multiply to more than any song needs; the
    // count stops them before they run for days.
    void step(int line) {
        if (++steps > kMostSteps)
            error(line, "the song plays more than " + std::to_string(kMostSteps) +
                            " notes, rests and patterns");
    }

    void run(const std::vector<Token>& tokens, int transpose) {
        // depth counts the patterns currently open, which also stops a pattern that plays itself.
        if (++depth > 16) error(tokens.empty() ? 0 : tokens[0].line, "patterns nest too deep");
        // Entering a pattern counts as a step, so repeating an empty pattern still runs into the
        // limit.
        step(tokens.empty() ? 0 : tokens[0].line);
        for (size_t i = 0; i < tokens.size(); ++i) {
            const Token& t = tokens[i];
            step(t.line);
            if (t.text == "|") {
                // A bar line only checks the position and adds no event.
                if (tick % song.barTicks() != 0) error(t.line, "bar line inside a bar");
            } else if (t.text == "play") {
                if (i + 1 >= tokens.size()) error(t.line, "play what?");
                const std::string& name = tokens[++i].text;
                auto p = patterns.find(name);
                if (p == patterns.end()) error(t.line, "no pattern " + name);
                // Modifiers may come in any order, and a repeated one keeps its last value. Shifts
                // add up through nested plays, so "+12" inside a pattern played with "-5" moves
                // notes by 7.
                int times = 1, shift = 0;
                while (i + 1 < tokens.size()) {
                    const std::string& next = tokens[i + 1].text;
                    // A lone "x", "+" or "-" is not a modifier and is left for the next loop pass
                    // as a note.
                    if (next.size() > 1 && next[0] == 'x')
                        times = parseInt(next.substr(1), t.line, 1, 256);
                    else if (next.size() > 1 && (next[0] == '+' || next[0] == '-'))
                        shift = parseInt(next, t.line, -48, 48);
                    else
                        break;
                    ++i;
                }
                for (int n = 0; n < times; ++n) run(p->second, transpose + shift);
            } else if (t.text.size() > 1 && t.text[0] == 'v' &&
                       std::isdigit(static_cast<unsigned char>(t.text[1]))) {
                velocity = parseInt(t.text.substr(1), t.line, 1, 127);
            } else {
                note(t, transpose);
            }
        }
        --depth;
    }

    void note(const Token& t, int transpose) {
        std::string s = t.text;
        size_t slash = s.rfind('/');
        // Inside a chord, only a slash after the ']' sets the length. A note without a slash
        // reuses the last length.
        if (slash != std::string::npos && (s[0] != '[' || slash > s.find(']'))) {
            duration = durationOf(s.substr(slash + 1), t.line);
            s = s.substr(0, slash);
        }
        std::vector<std::string> keys;
        // Keys in a chord may be separated by commas or blanks, as in "[C4,E4,G4]/2".
        if (!s.empty() && s[0] == '[') {
            if (s.back() != ']') error(t.line, "unclosed chord: " + t.text);
            std::string inner = s.substr(1, s.size() - 2);
            for (char& c : inner)
                if (c == ',') c = ' ';
            std::istringstream in(inner);
            for (std::string k; in >> k;) keys.push_back(k);
        } else if (s != "r") {
            keys.push_back(s);
        }
        for (const std::string& k : keys) {
            step(t.line);  // each note of a chord is a note of the song
            bool drum = drumKeys().count(k) != 0;
            int key = keyOf(k, t.line) + (drum ? 0 : transpose);
            if (key < 0 || key > 127) error(t.line, "note moved out of range: " + k);
            // Every note of a chord starts at the same tick with the same length, and tick
            // advances once for the whole chord.
            part.notes.push_back({tick, duration, key, velocity});
        }
        tick += duration;
    }
};

// The words of a line; a chord's "[C4 E4]/2" stays one token.
std::vector<Token> tokenize(const std::string& line, int number) {
    std::vector<Token> out;
    std::string current;
    bool inChord = false;
    for (char c : line) {
        if (c == '[') inChord = true;
        if (c == ']') inChord = false;
        if (std::isspace(static_cast<unsigned char>(c)) && !inChord) {
            if (!current.empty()) out.push_back({current, number});
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) out.push_back({current, number});
    return out;
}

// A '#' starts a comment at the start of a line or after a blank; in "F#3" it is a sharp.
std::string withoutComment(const std::string& line) {
    // A '#' right after a letter, as in "F#3", is kept as a sharp; a '#' at the start or after a
    // blank ends the line.
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]))))
            return line.substr(0, i);
    return line;
}

void keySignature(Song& song, const std::string& name, const std::string& mode, int line) {
    static const std::map<std::string, int> kMajor = {
        {"Cb", -7}, {"Gb", -6}, {"Db", -5}, {"Ab", -4}, {"Eb", -3}, {"Bb", -2}, {"F", -1}, {"C", 0},
        {"G", 1},   {"D", 2},   {"A", 3},   {"E", 4},   {"B", 5},   {"F#", 6},  {"C#", 7}};
    auto it = kMajor.find(name);
    if (it == kMajor.end() || (mode != "major" && mode != "minor"))
        error(line, "unknown key: " + name + " " + mode);
    song.minor = mode == "minor";
    // A minor key has the signature of the major key three semitones up.
    song.keySharps = it->second - (song.minor ? 3 : 0);
    // Db minor gives -5 - 3 = -8, which wraps to 4 sharps, the spelling of C# minor.
    if (song.keySharps < -7) song.keySharps += 12;
}

void put32(std::vector<uint8_t>& v, uint32_t x) {
    // Big-endian, as the MIDI chunk headers require.
    for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<uint8_t>(x >> s));
}

void putVarLen(std::vector<uint8_t>& v, uint32_t x) {
    // The 7-bit groups are written most significant first, and every byte but the last has bit 7
    // set. 200 becomes 81 48, and 0 becomes the single byte 00; a 32-bit value needs at most 5
    // bytes.
    uint8_t bytes[5];
    int n = 0;
    bytes[n++] = x & 0x7F;
    while (x >>= 7) bytes[n++] = static_cast<uint8_t>(0x80 | (x & 0x7F));
    while (n) v.push_back(bytes[--n]);
}

struct Event {
    int64_t tick;
    int order;  // at one tick: set-up first, then note-offs, then note-ons
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> trackChunk(std::vector<Event> events, int64_t end) {
    // The sort is stable, so events with equal tick and order keep their insertion order: the
    // name, then the controls, then the program.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<uint8_t> body;
    int64_t now = 0;
    for (const Event& e : events) {
        // Each event stores the tick distance from the previous one, not its absolute tick.
        putVarLen(body, static_cast<uint32_t>(e.tick - now));
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
        now = e.tick;
    }
    // End of track goes at the song's end rather than the last event, so every track reports the
    // same length.
    putVarLen(body, static_cast<uint32_t>(end - now));
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    std::vector<uint8_t> chunk = {'M', 'T', 'r', 'k'};
    // The chunk length counts only the body that follows the 8-byte chunk header.
    put32(chunk, static_cast<uint32_t>(body.size()));
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

// A meta event is laid out as FF, the type byte, a variable-length size, then the text. Type 0x03
// names a track.
Event textMeta(uint8_t type, const std::string& text) {
    Event e{0, 0, {0xFF, type}};
    putVarLen(e.bytes, static_cast<uint32_t>(text.size()));
    e.bytes.insert(e.bytes.end(), text.begin(), text.end());
    return e;
}

}  // namespace

Song parseSong(const std::string& text) {
    Song song;
    // Patterns are expanded only after every line is read, so a track may play a pattern defined
    // further down.
    std::map<std::string, std::vector<Token>> patterns;
    struct Body {
        std::vector<Token> tokens;
        int line;
    };
    // bodies[i] holds the tokens of song.parts[i].
    std::vector<Body> bodies;  // one per part, in order
    // Note lines go to the open pattern or to the last track. After "end" this is null until the
    // next track line.
    std::vector<Token>* current = nullptr;
    std::string openPattern;

    std::istringstream in(text);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ++line;
        raw = withoutComment(raw);
        std::vector<Token> words = tokenize(raw, line);
        if (words.empty()) continue;
        const std::string& head = words[0].text;
        auto rest = [&](size_t from) {
            std::string s;
            // Joins the words with single spaces, so runs of blanks in a title collapse.
            for (size_t i = from; i < words.size(); ++i) s += (i > from ? " " : "") + words[i].text;
            return s;
        };
        if (head == "title") {
            song.title = rest(1);
        } else if (head == "tempo" && words.size() == 2) {
            song.tempo = parseInt(words[1].text, line, 20, 300);
        } else if (head == "time" && words.size() == 2) {
            size_t slash = words[1].text.find('/');
            if (slash == std::string::npos) error(line, "time needs N/D");
            song.timeNumerator = parseInt(words[1].text.substr(0, slash), line, 1, 16);
            song.timeDenominator = parseInt(words[1].text.substr(slash + 1), line, 1, 16);
            if (song.timeDenominator & (song.timeDenominator - 1))
                error(line, "bad time denominator");
        } else if (head == "key" && words.size() == 3) {
            keySignature(song, words[1].text, words[2].text, line);
        } else if (head == "pattern" && words.size() == 2) {
            openPattern = words[1].text;
            if (patterns.count(openPattern)) error(line, "pattern defined twice: " + openPattern);
            // std::map entries never move when others are added, so this pointer stays usable
            // while more patterns are defined.
            current = &patterns[openPattern];
        } else if (head == "end" && words.size() == 1) {
            if (openPattern.empty()) error(line, "end without pattern");
            openPattern.clear();
            current = nullptr;
        } else if (head == "track") {
            if (!openPattern.empty()) error(line, "pattern " + openPattern + " has no end");
            if (words.size() < 4 || words[2].text != "channel")
                error(line, "track NAME channel N ...");
            Part part;
            part.name = words[1].text;
            part.channel = parseInt(words[3].text, line, 1, 16);
            // Settings come as key and value pairs. The value is parsed before the key is checked,
            // so a bad number is reported ahead of an unknown key.
            for (size_t i = 4; i + 1 < words.size(); i += 2) {
                int v = parseInt(words[i + 1].text, line, 0, 127);
                const std::string& k = words[i].text;
                if (k == "program")
                    part.program = v;
                else if (k == "volume")
                    part.volume = v;
                else if (k == "pan")
                    part.pan = v;
                else if (k == "reverb")
                    part.reverb = v;
                else if (k == "chorus")
                    part.chorus = v;
                else
                    error(line, "unknown track setting: " + k);
            }
            // An odd word count means a final key without a value, as in "track a channel 1
            // program", which the pair loop above skipped.
            if (words.size() % 2 != 0) error(line, "track setting without value");
            song.parts.push_back(part);
            bodies.push_back({{}, line});
            // Taken after push_back, because push_back may move the bodies already stored.
            current = &bodies.back().tokens;
        } else {
            // Every line that is not a recognised header, including header words with the wrong
            // number of words, is treated as notes.
            if (!current) error(line, "notes outside a track or pattern");
            current->insert(current->end(), words.begin(), words.end());
        }
    }
    if (!openPattern.empty()) error(line, "pattern " + openPattern + " has no end");
    if (song.parts.empty()) error(line, "no track");

    for (size_t i = 0; i < song.parts.size(); ++i) {
        // Each part gets a fresh Writer, so the step limit and the sticky length and velocity
        // start over for each track.
        Writer w{song, patterns, song.parts[i]};
        w.run(bodies[i].tokens, 0);
        song.parts[i].length = w.tick;
        // Each track must be non-empty, end on a bar line and match the first track's length.
        if (w.tick == 0 || w.tick % song.barTicks() != 0)
            error(bodies[i].line, "track " + song.parts[i].name + " does not end on a bar line");
        if (w.tick != song.parts[0].length)
            error(bodies[i].line, "track " + song.parts[i].name + " is not as long as the first");
    }
    return song;
}

std::vector<uint8_t> midiFile(const Song& song) {
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd'};
    // The header body is 6 bytes: format 1, the track count, and ticks per quarter note.
    put32(file, 6);
    // One extra track holds the conductor events.
    const auto tracks = static_cast<uint16_t>(song.parts.size() + 1);
    file.insert(file.end(), {0, 1, static_cast<uint8_t>(tracks >> 8), static_cast<uint8_t>(tracks),
                             static_cast<uint8_t>(kTicksPerQuarter >> 8),
                             static_cast<uint8_t>(kTicksPerQuarter & 0xFF)});
    const int64_t end = song.lengthTicks();

    std::vector<Event> conductor;
    if (!song.title.empty()) conductor.push_back(textMeta(0x03, song.title));
    uint8_t denominatorPower = 0;
    while ((1 << denominatorPower) < song.timeDenominator) ++denominatorPower;
    conductor.push_back(
        {0,
         0,
         {0xFF, 0x58, 0x04, static_cast<uint8_t>(song.timeNumerator), denominatorPower, 24, 8}});
    conductor.push_back(
        {0,
         0,
         {0xFF, 0x59, 0x02, static_cast<uint8_t>(static_cast<int8_t>(song.keySharps)),
          static_cast<uint8_t>(song.minor ? 1 : 0)}});
    // At 120 beats per minute this gives 500000 microseconds, written as 07 A1 20.
    const uint32_t microsPerQuarter = 60000000u / static_cast<uint32_t>(song.tempo);
    conductor.push_back(
        {0,
         0,
         {0xFF, 0x51, 0x03, static_cast<uint8_t>(microsPerQuarter >> 16),
          static_cast<uint8_t>(microsPerQuarter >> 8), static_cast<uint8_t>(microsPerQuarter)}});
    auto chunk = trackChunk(conductor, end);
    file.insert(file.end(), chunk.begin(), chunk.end());

    for (const Part& part : song.parts) {
        // Channels are 1 to 16 in the source but 0 to 15 in the status byte.
        const auto ch = static_cast<uint8_t>(part.channel - 1);
        std::vector<Event> events;
        events.push_back(textMeta(0x03, part.name));
        auto control = [&](uint8_t number, int value) {
            // A negative value emits no controller event, so the synthesiser keeps its own
            // setting.
            if (value >= 0)
                events.push_back(
                    {0, 0, {static_cast<uint8_t>(0xB0 | ch), number, static_cast<uint8_t>(value)}});
        };
        // Controller numbers 7, 10, 91 and 93 are volume, pan, reverb and chorus.
        control(7, part.volume);
        control(10, part.pan);
        control(91, part.reverb);
        control(93, part.chorus);
        if (part.program >= 0)
            events.push_back(
                {0, 0, {static_cast<uint8_t>(0xC0 | ch), static_cast<uint8_t>(part.program)}});
        for (const Note& n : part.notes) {
            const auto key = static_cast<uint8_t>(n.key);
            // Note-ons sort after note-offs at the same tick. A note that ends where the same key
            // starts again is released first and does not cut off the new note.
            events.push_back(
                {n.tick,
                 2,
                 {static_cast<uint8_t>(0x90 | ch), key, static_cast<uint8_t>(n.velocity)}});
            // Note-off uses release velocity 0x40.
            events.push_back({n.tick + n.length, 1, {static_cast<uint8_t>(0x80 | ch), key, 0x40}});
        }
        chunk = trackChunk(events, end);
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    return file;
}

}  // namespace midic
