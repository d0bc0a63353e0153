/*
 * Produces sound test models and copies of them broken in one chosen way, each with a description
 * of what was built and changed. SoundModel builds either the sample aircraft code in one of six
 * layouts or 6 to 40 random instructions in a layout from 1 to 11. Break hands the model to a
 * Breaker, which maps the code with IdentifyModelBytes and ScanModelCode and then rewrites words
 * or bytes inside the code block, drawing every choice from the shared RandomSource. When there is
 * no map, the block is under 4 bytes or the breakage finds nothing to work on, bytes are flipped
 * instead and the description says so.
 */
#include "broken_models.hpp"

#include <algorithm>
#include <optional>

#include "common/byte_reader.hpp"
#include "common/text_format.hpp"
#include "common/ui_port.hpp"
#include "input/code_scan.hpp"
#include "input/identify.hpp"
#include "model_builder.hpp"
#include "sample_aircraft.hpp"

namespace quorvel::testkit {

namespace {

// One stretch of a sound model's code as its scan walked it: an instruction,
// or a data table from its first word up to the next walked offset.
struct Stretch {
    // Offsets are into the whole model, not into the code block; end is the next walked offset or
    // the block's end.
    std::int64_t start = 0;
    std::int64_t end = 0;
    // The 16-bit word at start, which tells an instruction from a data table.
    std::uint16_t code = 0;

    std::int64_t Length() const { return end - start; }
};

// Where the code of a sound model lies and what it holds.
struct CodeMap {
    std::int64_t begin = 0, end = 0;  // the code block
    std::vector<Stretch> stretches;   // ascending
};

// Identifies the bytes and scans their code; a failed identification, or a scan that returns true,
// gives no map. The first recorded command offset is left out, and the rest are sorted and
// deduplicated. Each offset starts one stretch that ends where the next begins: offsets {10, 14,
// 14, 20} with the block ending at 30 give [10,14), [14,20) and [20,30).
std::optional<CodeMap> MapCode(const std::vector<std::uint8_t>& model) {
    ModelSession s;
    CollectingUi ui;
    if (!IdentifyModelBytes(s, "sound.mdl", model)) return std::nullopt;
    if (ScanModelCode(s, model, ui)) return std::nullopt;
    CodeMap map;
    map.begin = s.bglOffset;
    map.end = static_cast<std::int64_t>(s.bglOffset) + s.bglLength;
    std::vector<std::int64_t> walked(s.commandOffsets.begin() + 1, s.commandOffsets.end());
    std::sort(walked.begin(), walked.end());
    walked.erase(std::unique(walked.begin(), walked.end()), walked.end());
    for (std::size_t k = 0; k < walked.size(); ++k) {
        Stretch st;
        st.start = walked[k];
        st.end = k + 1 < walked.size() ? walked[k + 1] : map.end;
        st.code = PeekU16(model.data() + st.start);
        map.stretches.push_back(st);
    }
    return map;
}

// Words 0, 1 and 3 open the data tables whose head and row sizes TablePastEnd uses.
bool IsDataTable(const Stretch& st) { return st.code == 0x0000 || st.code == 0x0001 || st.code == 0x0003; }

// Instructions whose first field is a 16-bit displacement (Call, Jump, the
// conditions, ...): the ones a changed byte can aim anywhere.
bool AimsWithDisp16(const Stretch& st) {
    // Only fixed-length instructions with a Disp16 first field at offset 2 qualify; word 2 and
    // 0xB0 are left out as well.
    if (IsDataTable(st) || st.code == 0x0002) return false;
    const InstructionInfo* row = FindInstruction(st.code);
    if (!row || row->rule != LengthRule::Fixed) return false;
    auto fields = row->Fields();
    return !fields.empty() && fields[0].offset == 2 && fields[0].type == FieldType::Disp16 && st.code != 0xB0;
}

class Breaker {
public:
    // The broken copy starts as the sound model with its breakage and name set. The map is taken
    // from the sound bytes, and its offsets still fit the copy because only bytes are rewritten,
    // never inserted.
    Breaker(const BrokenModel& sound, Breakage b, RandomSource& random) : random_(random) {
        broken_ = sound;
        broken_.breakage = b;
        broken_.what = BreakageName(b);
        map_ = MapCode(sound.model);
    }

    BrokenModel Run() {
        // Short-circuits: without a map, or with fewer than 4 code bytes, Do is never called.
        bool done = map_ && map_->end - map_->begin >= 4 && Do();
        if (!done) {
            FlipBytes();
            broken_.what += " (nothing to work on: bytes changed instead)";
        }
        return broken_;
    }

private:
    // Each helper returns false when the model offers nothing suitable, which sends Run to its
    // byte-flipping fallback.
    bool Do() {
        switch (broken_.breakage) {
            case Breakage::FlippedBytes: FlipBytes(); return true;
            case Breakage::TargetInsideInstruction: return AimInside([](const Stretch& st) { return !IsDataTable(st); });
            case Breakage::JumpIntoDataTable: return AimInside(IsDataTable, true);
            case Breakage::CountPastBlock: return ChangeCount(true);
            case Breakage::OverlappingInstructions: return ChangeCount(false);
            case Breakage::TablePastEnd: return TablePastEnd();
            case Breakage::LabelAtLastByte: return AimAt(map_->end - 1);
            case Breakage::MainCodeInsideInstruction: return MainCodeInside();
            case Breakage::OddLastWord: return OddLastWord();
        }
        return false;
    }

    // An index in 0..n-1; callers check for an empty list first, since an n of 0 would ask for
    // 0..-1.
    int Pick(std::size_t n) { return random_.Between(0, static_cast<int>(n) - 1); }

    template <typename Test>
    std::vector<const Stretch*> Where(Test test) const {
        std::vector<const Stretch*> found;
        for (const auto& st : map_->stretches)
            if (test(st)) found.push_back(&st);
        return found;
    }

    // Low byte first; at and at + 1 must both lie inside the model.
    void PutWord(std::int64_t at, std::uint16_t w) {
        broken_.model[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(w & 0xFF);
        broken_.model[static_cast<std::size_t>(at) + 1] = static_cast<std::uint8_t>(w >> 8);
    }

    void Note(const std::string& text) { broken_.what += ": " + text; }
    static std::string Hex(std::int64_t v) { return Format("$H%4.4x", {v}); }

    // One to four random positions inside the code block each get the low 8 bits of Bits(). A
    // position may be hit twice, and each write is noted.
    void FlipBytes() {
        const std::int64_t length = map_ ? map_->end - map_->begin : 0;
        if (length <= 0) return;
        for (int k = random_.Between(1, 4); k > 0; --k) {
            std::int64_t at = map_->begin + random_.Between(0, static_cast<int>(length) - 1);
            auto value = static_cast<std::uint8_t>(random_.Bits());
            broken_.model[static_cast<std::size_t>(at)] = value;
            Note(Format("byte at %s set to %2.2x", {Hex(at), static_cast<std::int64_t>(value)}));
        }
    }

    // A displacement instruction aimed at `target`; false when none can
    // reach it.
    bool AimAt(std::int64_t target) {
        auto sources = Where(AimsWithDisp16);
        // Up to 8 random sources are tried. The displacement counts from the instruction's first
        // byte and must fit a signed 16-bit word: a source at 0x100 aiming at 0x1F0 gets 0x00F0
        // written at 0x102.
        for (int attempt = 0; attempt < 8 && !sources.empty(); ++attempt) {
            const Stretch& src = *sources[static_cast<std::size_t>(Pick(sources.size()))];
            const std::int64_t disp = target - src.start;
            if (disp < -32768 || disp > 32767) continue;
            PutWord(src.start + 2, static_cast<std::uint16_t>(disp));
            Note(Format("%s at %s aimed at %s", {std::string(FindInstruction(src.code)->name), Hex(src.start), Hex(target)}));
            return true;
        }
        return false;
    }

    // Aimed inside a stretch that passes `test` (or at its first byte too).
    template <typename Test>
    bool AimInside(Test test, bool startToo = false) {
        // Only stretches of 3 bytes or more qualify, so an offset strictly inside exists; with
        // startToo the first byte may be the target too. A 6-byte stretch at 0x40 gives a target
        // from 0x41 to 0x45.
        auto holders = Where([&](const Stretch& st) { return test(st) && st.Length() >= 3; });
        if (holders.empty()) return false;
        const Stretch& h = *holders[static_cast<std::size_t>(Pick(holders.size()))];
        return AimAt(h.start + random_.Between(startToo ? 0 : 1, static_cast<int>(h.Length()) - 1));
    }

    // A counted instruction's count set to run past the block's end, or
    // into the instructions after it without leaving the block.
    bool ChangeCount(bool pastBlock) {
        // Counted instructions other than the block's last stretch, so st.end < map_->end leaves
        // room to grow into.
        auto counted = Where([&](const Stretch& st) {
            const InstructionInfo* row = IsDataTable(st) ? nullptr : FindInstruction(st.code);
            return row && row->rule == LengthRule::Counted && st.end < map_->end;
        });
        if (counted.empty()) return false;
        const Stretch& st = *counted[static_cast<std::size_t>(Pick(counted.size()))];
        const InstructionInfo& row = *FindInstruction(st.code);
        const std::int64_t countAt = st.start + row.countOffset;
        const std::int64_t n = PeekU16(broken_.model.data() + countAt);
        std::int64_t count;
        if (pastBlock) {
            // The fewest items that carry the end past the block: with 100 bytes to the block end,
            // a base of 6 and 8-byte items, 94 / 8 + 1 = 12, ending at 6 + 96 = 102.
            const std::int64_t need = (map_->end - st.start - row.baseLength) / row.itemSize + 1;
            if (need > 0xFFFF) return false;
            // Half the time exactly that count, otherwise any count from it up to 0xFFFF.
            count = random_.Between(0, 1) ? need : random_.Between(static_cast<int>(need), 0xFFFF);
        } else {
            // Now and then one that ends where a later instruction starts:
            // the walk stays in step and skips the ones between.
            std::vector<std::int64_t> landings;
            for (const auto& later : map_->stretches) {
                // Items needed to reach a later start beyond this one's end, kept only when the
                // count is whole and fits 16 bits.
                const std::int64_t items = later.start - st.start - row.baseLength;
                if (later.start > st.end && items % row.itemSize == 0 && items / row.itemSize <= 0xFFFF)
                    landings.push_back(items / row.itemSize);
            }
            // Whole items between this instruction's end and the block's end. The fallback adds 1
            // to min(room, 3) items to the old count n, so with a room of 5 the count grows by 1
            // to 3.
            const std::int64_t room = (map_->end - st.end) / row.itemSize;
            if (!landings.empty() && random_.Between(0, 1) == 0)
                count = landings[static_cast<std::size_t>(Pick(landings.size()))];
            else if (room >= 1)
                count = n + random_.Between(1, static_cast<int>(std::min<std::int64_t>(room, 3)));
            else
                return false;
        }
        PutWord(countAt, static_cast<std::uint16_t>(count));
        Note(Format("count of %s at %s set from %d to %d", {std::string(row.name), Hex(st.start), n, count}));
        return true;
    }

    bool TablePastEnd() {
        auto tables = Where(IsDataTable);
        if (tables.empty()) return false;
        const Stretch& st = *tables[static_cast<std::size_t>(Pick(tables.size()))];
        const bool interpolation = st.code == 0x0000;
        // Code 0 tables have a 14-byte head and 4-byte rows; code 1 and 3 tables have a 72-byte
        // head with 16- or 20-byte rows. The row count is the head's last word.
        const std::int64_t head = interpolation ? 14 : 72, row = interpolation ? 4 : st.code == 0x0001 ? 16 : 20;
        // The same rule as in ChangeCount: a code 1 table 200 bytes before the block end needs
        // (200 - 72) / 16 + 1 = 9 rows, reaching 72 + 144 = 216. The count drawn runs from need to
        // need + 40, capped at 0xFFFF.
        const std::int64_t need = (map_->end - st.start - head) / row + 1;
        if (need > 0xFFFF) return false;
        const std::int64_t rows = random_.Between(static_cast<int>(need), static_cast<int>(std::min<std::int64_t>(need + 40, 0xFFFF)));
        PutWord(st.start + head - 2, static_cast<std::uint16_t>(rows));
        Note(Format("rows of the data table at %s set to %d", {Hex(st.start), rows}));
        return true;
    }

    bool MainCodeInside() {
        // Word 0x3B marks the PBHCall, and only the first one in ascending order is changed, aimed
        // inside a later stretch of 3 or more bytes. Targets always lie ahead, so only the upper
        // limit of the displacement is checked.
        auto pbh = Where([](const Stretch& st) { return st.code == 0x3B; });
        if (pbh.empty()) return false;
        const Stretch& call = *pbh.front();
        auto holders = Where([&](const Stretch& st) { return st.start > call.start && st.Length() >= 3; });
        if (holders.empty()) return false;
        const Stretch& h = *holders[static_cast<std::size_t>(Pick(holders.size()))];
        const std::int64_t target = h.start + random_.Between(1, static_cast<int>(h.Length()) - 1);
        if (target - call.start > 32767) return false;
        PutWord(call.start + 2, static_cast<std::uint16_t>(target - call.start));
        Note(Format("first PBHCall at %s aimed at %s", {Hex(call.start), Hex(target)}));
        return true;
    }

    bool OddLastWord() {
        // One of these seven words replaces the block's last two bytes.
        static constexpr std::uint16_t kWords[] = {0x0001, 0x0003, 0x004F, 0x006B, 0x00C7, 0x00FF, 0x1234};
        const std::uint16_t w = kWords[Pick(std::size(kWords))];
        PutWord(map_->end - 2, w);
        Note(Format("last word set to %4.4x", {static_cast<std::int64_t>(w)}));
        return true;
    }

    RandomSource& random_;
    BrokenModel broken_;
    std::optional<CodeMap> map_;
};

}  // namespace

// Gives the text that starts a broken model's description; a value outside the enum gives an empty
// one.
const char* BreakageName(Breakage b) {
    switch (b) {
        case Breakage::FlippedBytes: return "flipped bytes";
        case Breakage::TargetInsideInstruction: return "target inside an instruction";
        case Breakage::CountPastBlock: return "count past the block";
        case Breakage::OverlappingInstructions: return "overlapping instructions";
        case Breakage::JumpIntoDataTable: return "jump into a data table";
        case Breakage::TablePastEnd: return "table past the end";
        case Breakage::LabelAtLastByte: return "label at the last byte";
        case Breakage::MainCodeInsideInstruction: return "main code inside an instruction";
        case Breakage::OddLastWord: return "odd last word";
    }
    return "";
}

// Half the time this is the sample aircraft code. Otherwise it is random code in which, one time
// in four, polygons may have fewer than 3 vertices. The layout is appended to the description, as
// in "random code, layout 4".
BrokenModel SoundModel(RandomSource& random) {
    BrokenModel m;
    if (random.Between(0, 1) == 0) {
        // The bundled samples' layouts.
        static constexpr int kSampleLayouts[] = {2, 3, 6, 7, 9, 11};
        m.layout = kSampleLayouts[random.Between(0, 5)];
        m.model = BuildModel(m.layout, BuildSampleAircraftCode());
        m.what = "sample aircraft";
    } else {
        m.layout = random.Between(1, 11);
        // Now and then polygons of fewer than 3 vertices, which the
        // multi-resolution listings leave out (and say so).
        const bool keptWhole = random.Between(0, 3) != 0;
        m.model = BuildModel(m.layout, PickedInstructionsCode(random, random.Between(6, 40), keptWhole));
        m.what = keptWhole ? "random code" : "random code with short polygons";
    }
    m.what += Format(", layout %d", {static_cast<std::int64_t>(m.layout)});
    return m;
}

BrokenModel Break(const BrokenModel& sound, Breakage breakage, RandomSource& random) {
    BrokenModel broken = Breaker(sound, breakage, random).Run();
    // The sound model's description comes first, as in "sample aircraft, layout 2, odd last word:
    // last word set to 00ff".
    broken.what = sound.what + ", " + broken.what;
    return broken;
}

BrokenModel RandomBrokenModel(RandomSource& random) {
    BrokenModel sound = SoundModel(random);
    // Breakage values are taken to run contiguously from 0 to kBreakageCount - 1.
    return Break(sound, static_cast<Breakage>(random.Between(0, kBreakageCount - 1)), random);
}

}  // namespace quorvel::testkit
