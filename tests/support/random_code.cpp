/*
 * Generates random but well-formed instruction streams through a CodeBuilder, with every choice
 * drawn from a RandomSource. RandomCode keeps a label counter shared by instruction labels and
 * data tables. It also keeps lists of the instruction labels and of the interpolation and
 * animation tables placed so far, which later instructions pick their targets from. StartMainCode
 * empties those lists, so targets chosen afterwards stay inside the main code. Both top-level
 * builders write an entry frame, fill it with instructions and tables, and close with EndCode,
 * whose "routine" label is the default displacement target.
 */
#include "random_code.hpp"

#include <bit>

namespace quorvel::testkit {

bool IsPlaceable(const InstructionInfo& row) {
    // Only rows whose walks include the main walk qualify; the three excluded codes are the flow
    // the generator writes itself.
    if (!(row.walks & WalkMain)) return false;
    return row.code != 0x0D && row.code != 0x22 && row.code != 0x76;
}

bool IsEntryPlaceable(const InstructionInfo& row) {
    // Codes the main walk knows too: a layout without entry code lists its
    // entry as main code, where VFileMarker is an unknown code.
    if (!(row.walks & WalkEntry) || !(row.walks & WalkMain)) return false;
    // Besides the flow, PBHCall and SetScaleX: the first PBHCall names the
    // main code, the last SetScaleX before it the scale.
    return row.code != 0x0D && row.code != 0x22 && row.code != 0x76 && row.code != 0x3B && row.code != 0x34;
}

float RandomCode::Uniform(float lo, float hi) {
    // Uses the top 24 bits scaled by 2^-24, so unit lies in [0, 1) and every step is exact in a
    // float; Bits = 0x80000000 gives 8388608 / 16777216 = 0.5.
    const float unit = static_cast<float>(random_.Bits() >> 8) * (1.0f / 16777216.0f);
    return lo + (hi - lo) * unit;
}

float RandomCode::Real() {
    // Seven equally likely kinds, since Between includes 6. Case 5 falls to the default and yields
    // exact zero. Case 6 reinterprets raw bits, so it can give NaN, infinities or denormals.
    switch (random_.Between(0, 6)) {
        case 6: return std::bit_cast<float>(random_.Bits());
        case 0: return static_cast<float>(random_.Between(-1000, 1000));
        case 1: return static_cast<float>(random_.Between(-4000, 4000)) / 8.0f;
        case 2: return Uniform(-1.0f, 1.0f);
        case 3: return Uniform(-50000.0f, 50000.0f);
        case 4: return Uniform(-1e-4f, 1e-4f);
        default: return 0.0f;
    }
}

std::string RandomCode::Name(int maxLength) {
    // Punctuation and blanks too: the characters the source dialect treats
    // specially (";", "@", "%", quotes, parentheses).
    static const char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_abcdefghijklmnop ;@%()\"!#$&'*+,-./:<=>?[]^`{|}~";
    std::string s;
    int n = random_.Between(1, maxLength);
    // sizeof counts the terminating null, so sizeof - 2 is the last printable character. The first
    // sixteen lowercase letters appear twice in the set and are drawn twice as often.
    for (int i = 0; i < n; ++i) s += letters[random_.Between(0, static_cast<int>(sizeof letters) - 2)];
    return s;
}

void RandomCode::StartMainCode() {
    // The next placed label is withheld from targets until PlaceInstructionLabel clears this flag.
    firstPlaced_ = true;
    instructionLabels_.clear();
    interpolationTables_.clear();
    animationTables_.clear();
}

std::string RandomCode::SomeTarget(const std::string& fallback) {
    // Returns the fallback when no label exists, and otherwise half the time.
    if (instructionLabels_.empty() || random_.Between(0, 1) == 0) return fallback;
    return instructionLabels_[static_cast<std::size_t>(random_.Between(0, static_cast<int>(instructionLabels_.size()) - 1))];
}

void RandomCode::PlaceInstructionLabel(CodeBuilder& c) {
    // labels_ is shared with DataTable, so "i3" and "table4" never reuse a number.
    std::string label = "i" + std::to_string(labels_++);
    c.Label(label);
    // The first instruction may stand at the main code's start, whose label
    // a master listing gives to the resolution dispatch before the full
    // model: references to it from inside the main code lead there.
    if (!firstPlaced_) instructionLabels_.push_back(label);
    // Cleared after any placement, so only the first instruction after a reset is withheld.
    firstPlaced_ = false;
}

void RandomCode::Instruction(CodeBuilder& c, const InstructionInfo& row, const std::string& target) {
    // Interpolate and Animate write their table first: the label goes on
    // the instruction, after the Jump and the table.
    if (row.code == 0x9E) return Interpolate(c);
    if (row.code == 0xAD) return Animate(c);
    // The label is placed before the specialised writers, so their instructions are targets too.
    PlaceInstructionLabel(c);
    switch (row.code) {
        case 0x43: return LoadBitMap(c);
        case 0xB0: return CrashOctTree(c);
        case 0xB7: return TextureList(c);
        case 0xB9:
        case 0xBA: return TriangleList(c, row.code);
        case 0x18: return Bitmap(c);
        default: break;
    }
    c.Op(row.code);
    std::uint16_t count = 0;
    for (const auto& f : row.Fields()) {
        switch (f.type) {
            case FieldType::Disp16: c.Disp16(target); break;
            case FieldType::Disp32: c.Disp32(target); break;
            case FieldType::Int32:
            case FieldType::Unit32: c.Dword(random_.Bits()); break;
            case FieldType::Float32: c.Float(Real()); break;
            case FieldType::Byte: c.Byte(static_cast<std::uint8_t>(random_.Bits())); break;
            case FieldType::Count:
                // The count is drawn from 1 to 4, or from 3 to 4 for these two codes under
                // keptWhole. It is kept for a later Items field of the same row; with no Count
                // field before Items, count stays 0 and no items are written.
                count = static_cast<std::uint16_t>(random_.Between(keptWhole_ && (row.code == 0x3E || row.code == 0x2A) ? 3 : 1, 4));
                c.Word(count);
                break;
            case FieldType::Items: Items(c, row, count); break;
            default: c.Word(Word()); break;  // 16-bit fields of every kind
        }
    }
}

std::string RandomCode::DataTable(CodeBuilder& c, std::uint16_t kind) {
    const std::string n = std::to_string(labels_++);
    const std::string table = "table" + n, after = "after" + n;
    // The Jump skips the table, so running code never enters table data.
    c.Jump(after);
    c.Label(table);
    if (kind == 0x0000) {
        // Zero to four row pairs, then the five trailing words.
        std::vector<std::pair<std::int16_t, std::int16_t>> rows(static_cast<std::size_t>(random_.Between(0, 4)));
        for (auto& row : rows) row = {static_cast<std::int16_t>(Word()), static_cast<std::int16_t>(Word())};
        std::int16_t v[5];
        for (auto& x : v) x = static_cast<std::int16_t>(Word());
        c.InterpolationTable(rows, v[0], v[1], v[2], v[3], v[4]);
        interpolationTables_.push_back(table);
    } else {
        // Rows carry values + 1 floats, because the loop runs k <= values. A translation row is 4
        // floats and a rotation row is 5; the header is the kind word, one float, 16 floats and
        // the row count.
        const int values = kind == 0x0001 ? 3 : 4;
        c.Word(kind).Float(Real());
        for (int k = 0; k < 16; ++k) c.Float(Real());
        const int rows = random_.Between(0, 3);
        c.Word(static_cast<std::uint16_t>(rows));
        for (int row = 0; row < rows; ++row)
            for (int k = 0; k <= values; ++k) c.Float(Real());
        // A one-row translation table runs up to the Jump's target.
        if (kind == 0x0001 && rows == 1)
            for (int k = random_.Between(0, 3); k > 0; --k) c.Word(Word());
        animationTables_.push_back(table);
    }
    c.Label(after);
    return table;
}

std::string RandomCode::TableFor(CodeBuilder& c, std::uint16_t kind) {
    auto& tables = kind == 0x0000 ? interpolationTables_ : animationTables_;
    // Makes a new table a third of the time, or whenever none of the kind exists yet; otherwise it
    // reuses an earlier one, so instructions can share a table.
    if (tables.empty() || random_.Between(0, 2) == 0) return DataTable(c, kind);
    return tables[static_cast<std::size_t>(random_.Between(0, static_cast<int>(tables.size()) - 1))];
}

void RandomCode::Interpolate(CodeBuilder& c) {
    const int form = random_.Between(0, 7);  // now and then a displacement the listing writes in its own form
    // Forms 0–4 (five in eight) use a table. Its Jump and data are written before the instruction
    // label, so the label lands on the instruction itself.
    std::string table = form < 5 ? TableFor(c, 0x0000) : std::string();
    PlaceInstructionLabel(c);
    c.Op(0x9E);
    if (form < 5) c.Disp32(table);
    else c.Int32(form - 6);  // -1, 0 or 1
    // After the displacement come a word, an int32, a word, an int32 and a word.
    c.Word(Word()).Int32(static_cast<std::int32_t>(random_.Bits())).Word(Word()).Int32(static_cast<std::int32_t>(random_.Bits()));
    c.Word(Word());
}

void RandomCode::Animate(CodeBuilder& c) {
    const int form = random_.Between(0, 6);
    // Forms 0–4 of seven use a table whose kind is picked evenly between translation and rotation.
    std::string table = form < 5 ? TableFor(c, random_.Between(0, 1) ? 0x0001 : 0x0003) : std::string();
    PlaceInstructionLabel(c);
    c.Op(0xAD);
    if (form < 5) c.Disp32(table);
    else c.Int32(form == 5 ? -1 : 1);
    for (int k = 0; k < 3; ++k) c.Int32(static_cast<std::int32_t>(random_.Bits()));
    for (int k = 0; k < 3; ++k) c.Float(Real());
}

void RandomCode::Items(CodeBuilder& c, const InstructionInfo& row, std::uint16_t count) {
    if (row.code == 0xB5 || row.code == 0xB6) {  // lists of reals
        // Fills count * itemSize bytes as floats; count 3 with itemSize 12 writes 9 floats.
        for (int i = 0; i < count * row.itemSize / 4; ++i) c.Float(Real());
        return;
    }
    // As words instead: count 2 with itemSize 6 writes 6 words.
    for (int i = 0; i < count * row.itemSize / 2; ++i) c.Word(Word());
}

void RandomCode::Bitmap(CodeBuilder& c) {
    c.Op(0x18);
    for (int i = 0; i < 4; ++i) c.Word(Word());
    // The name and the extension go into fields 8 and 4 characters wide.
    c.Chars(Name(8), 8).Chars(random_.Between(0, 1) ? ".bmp" : ".r8", 4);
    c.Byte(static_cast<std::uint8_t>(random_.Between(0, 3))).Byte(0);
}

void RandomCode::LoadBitMap(CodeBuilder& c) {
    std::uint16_t flags = static_cast<std::uint16_t>(random_.Between(0, 255));
    std::uint16_t value = Word();
    std::uint8_t colour[4];
    for (auto& b : colour) b = static_cast<std::uint8_t>(random_.Bits());
    c.LoadBitMap(value, flags, colour[0], colour[1], colour[2], colour[3], Name(12) + ".bmp");
}

void RandomCode::CrashOctTree(CodeBuilder& c) {
    int nodes = random_.Between(0, 3);
    // The first word grows by 8 per node, matching the 4 extra words each node adds to the
    // trailing block.
    c.Op(0xB0).Word(static_cast<std::uint16_t>(48 + 8 * nodes)).Word(Word()).Word(static_cast<std::uint16_t>(nodes));
    for (int i = 0; i < 6; ++i) c.Float(Real());
    for (int i = 0; i < 8 + 4 * nodes; ++i) c.Word(Word());
}

void RandomCode::TextureList(CodeBuilder& c) {
    int n = random_.Between(1, 3);
    c.Op(0xB7).Word(static_cast<std::uint16_t>(n)).Dword(random_.Bits());
    for (int i = 0; i < n; ++i) {
        // Each entry has a word of 0–15 with 0x80 set half the time, a zero word, four random
        // bytes, a dword, a float and a name in a 64-character field padded with zero bytes.
        c.Word(static_cast<std::uint16_t>(random_.Between(0, 15) | (random_.Between(0, 1) ? 0x80 : 0))).Word(0);
        for (int k = 0; k < 4; ++k) c.Byte(static_cast<std::uint8_t>(random_.Bits()));
        c.Dword(random_.Bits()).Float(Real()).Chars(Name(20) + ".bmp", 64, '\0');
    }
}

void RandomCode::TriangleList(CodeBuilder& c, std::uint16_t code) {
    int vertices = random_.Between(3, 20);
    // For 0xB9 the index count is a multiple of 3 (3 to 12), otherwise a multiple of 2 (2 to 8).
    int indices = code == 0xB9 ? 3 * random_.Between(1, 4) : 2 * random_.Between(1, 4);
    c.Op(code).Word(static_cast<std::uint16_t>(random_.Between(0, 10))).Word(static_cast<std::uint16_t>(vertices));
    c.Word(static_cast<std::uint16_t>(indices));
    for (int i = 0; i < indices; ++i)
        c.Word(static_cast<std::uint16_t>(i == 0 ? vertices - 1 : random_.Between(0, vertices - 1)));
}

namespace {

void EntryCode(CodeBuilder& c) {
    // The entry frame: scale, then a PbhCall into "main" and a Return; "main" opens the main code
    // right after it.
    c.Perspective().SetScaleX("scaled", 0, 0, 8).Label("scaled").PbhCall("main", 0x1C).Return();
    c.Label("main");
}

void EndCode(CodeBuilder& c) {
    // The first Return closes the main code. "routine" is a lone Return that default displacements
    // resolve to.
    c.Return();
    c.Label("routine").Return();
}

}  // namespace

std::vector<std::uint8_t> EveryInstructionCode(RandomSource& random, bool keptWhole) {
    RandomCode gen(random, keptWhole);
    CodeBuilder c;
    EntryCode(c);
    // One table of each kind comes first. StartMainCode is never called here, so these tables stay
    // reusable throughout.
    for (std::uint16_t kind : {0x0000, 0x0001, 0x0003}) gen.DataTable(c, kind);
    for (const auto& row : AllInstructions())
        if (IsPlaceable(row)) gen.Instruction(c, row, "routine");
    EndCode(c);
    return c.Build();
}

std::vector<std::uint8_t> PickedInstructionsCode(RandomSource& random, int count, bool keptWhole) {
    RandomCode gen(random, keptWhole);
    std::vector<const InstructionInfo*> rows, entryRows;
    for (const auto& row : AllInstructions()) {
        if (IsPlaceable(row)) rows.push_back(&row);
        // Entry rows also need the main walk, so they are a subset of rows.
        if (IsEntryPlaceable(row)) entryRows.push_back(&row);
    }
    CodeBuilder c;
    c.Perspective().SetScaleX("scaled", 0, 0, 8).Label("scaled");
    // Zero to three entry instructions, targeting "scaled" or earlier entry labels. The first
    // one's label is withheld because firstPlaced_ starts true.
    for (int i = random.Between(0, 3); i > 0; --i) {
        const auto& row = *entryRows[static_cast<std::size_t>(random.Between(0, static_cast<int>(entryRows.size()) - 1))];
        gen.Instruction(c, row, gen.SomeTarget("scaled"));
    }
    c.PbhCall("main", 0x1C).Return();
    c.Label("main");
    // Clears the entry labels and tables, so no main-code pick refers back into the entry code.
    gen.StartMainCode();
    const int n = static_cast<int>(rows.size());
    for (int i = 0; i < count; ++i) {
        // There are n + 5 outcomes: each instruction, three table kinds, a Jump and a Return. With
        // n = 100, picks 100–102 are tables, 103 is a Jump and 104 a Return.
        const int pick = random.Between(0, n + 4);
        if (pick < n) {
            gen.Instruction(c, *rows[static_cast<std::size_t>(pick)], gen.SomeTarget("routine"));
        } else if (pick < n + 3) {
            static constexpr std::uint16_t kKinds[] = {0x0000, 0x0001, 0x0003};
            gen.DataTable(c, kKinds[pick - n]);
        } else if (pick == n + 3) {
            c.Jump(gen.SomeTarget("routine"));  // forwards, or back to an earlier instruction
        } else {
            c.Return();
        }
    }
    EndCode(c);
    return c.Build();
}

}  // namespace quorvel::testkit
