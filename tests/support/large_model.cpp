/*
 * Builds a large benchmark code block out of repeated routines whose bytes depend only on their
 * index, through a generator seeded from that index. Because of this, RoutineSize can build one
 * routine alone to measure it, and the real build produces the same size. BuildLargeModelCode
 * first counts how many routines fit the target and the room limit. It then writes an entry
 * sequence, a main routine of one 32-bit call per routine, and the routines themselves.
 */
#include "large_model.hpp"

#include <string>

#include "code_builder.hpp"

namespace quorvel::testkit {

namespace {

// Size bound for the whole code block; the sizing loop stays two bytes below it.
constexpr std::size_t kLayout7Room = 1048559;
constexpr std::uint16_t kAttitude = 0x001C;
constexpr std::uint16_t kFlaps = 0x0058;

// Deterministic coordinates, so that every build gives the same bytes.
struct Lcg {
    std::uint32_t state;
    std::int16_t Next(int range) {
        // Each call advances the 32-bit state, which wraps modulo 2^32 as unsigned arithmetic
        // does.
        state = state * 1664525u + 1013904223u;
        // Returns a value in [-range, range]: (state >> 8) % (2*range + 1) falls in 0..2*range,
        // and subtracting range centres it. For range 2000 that is -2000..2000.
        return static_cast<std::int16_t>(static_cast<int>((state >> 8) % static_cast<std::uint32_t>(2 * range + 1)) - range);
    }
};

std::string Name(const char* prefix, std::size_t i) {
    std::string name(prefix);
    name += std::to_string(i);
    return name;
}

// One self-contained routine: a condition, a data table jumped over, a
// texture, a points list with polygons, and every fourth routine an FS2000
// vertex list drawn as triangles. Only its own labels are used.
void Routine(CodeBuilder& c, std::size_t i) {
        // The seed depends on i alone, which keeps each routine reproducible. Routine 0 gets seed
        // 1.
        Lcg rng{static_cast<std::uint32_t>(i) * 2654435761u + 1u};

    c.IfVarRange(Name("skip", i), kFlaps, 0, static_cast<std::int16_t>(1000 + i % 1000));
    // The jump lands on the label placed right after the table, so execution passes over the
    // table's bytes.
    c.Jump(Name("tab", i));
    c.InterpolationTable({{0, 0}, {4096, 2048}, {8192, 8192}, {16384, 16384}});
    c.Label(Name("tab", i));
    // Textures cycle through 40 names. Every third routine also loads one of 24 skin names.
    c.Bitmap(Name("tex", i % 40), ".bmp");
    if (i % 3 == 0) c.LoadBitMap(0, 0x0001, 0xFF, 0xEF, 0xF0, 0xF0, Name("Skin", i % 24) + ".bmp");

    std::vector<Vertex> pts;
    // 64 points: the polygons below use indices up to 26 (k+3 with k < 24) and 16 (k+9 with k <
    // 8), so all of them fall inside the list.
    for (int k = 0; k < 64; ++k) pts.push_back({rng.Next(2000), rng.Next(400), rng.Next(3000)});
    c.Points(0, pts);
    c.SurfaceColor(0xF0, static_cast<std::uint8_t>(i & 0x3F));
    for (std::uint16_t k = 0; k < 24; ++k)
        c.Poly(0, 32767, 0, rng.Next(30000),
               {k, static_cast<std::uint16_t>(k + 1), static_cast<std::uint16_t>(k + 2), static_cast<std::uint16_t>(k + 3)});
    c.ShadedColor(0xF0, 0x2C);
    for (std::uint16_t k = 0; k < 12; ++k)
        c.TexPoly(32767, 0, 0, rng.Next(30000),
                  {{k, 0, 0}, {static_cast<std::uint16_t>(k + 1), 255, 0}, {static_cast<std::uint16_t>(k + 2), 255, 255},
                   {static_cast<std::uint16_t>(k + 3), 0, 255}});
    for (std::uint16_t k = 0; k < 8; ++k)
        c.Poly(0, 0, 32767, rng.Next(30000), {k, static_cast<std::uint16_t>(k + 5), static_cast<std::uint16_t>(k + 9)},
               0x2A);

    if (i % 4 == 0) {
        constexpr std::uint16_t kVerts = 48;
        // A count and a zero dword, then eight floats (32 bytes) per vertex, so 48 vertices take
        // 1536 bytes.
        c.Op(0xB5).Word(kVerts).Int32(0);
        for (int k = 0; k < kVerts; ++k) {
            c.Float(rng.Next(2000) / 8.0f).Float(rng.Next(400) / 8.0f).Float(rng.Next(3000) / 8.0f);
            c.Float(0.0f).Float(1.0f).Float(0.0f).Float(0.5f).Float(0.5f);
        }
        c.Op(0xB8).Int16(0).Int16(0);
        std::vector<std::uint16_t> idx;
        // Steps of 3 over 48 vertices give 16 triangles, which is 48 indices, each below kVerts.
        for (std::uint16_t k = 0; k + 2 < kVerts; k += 3) idx.insert(idx.end(), {k, static_cast<std::uint16_t>(k + 1), static_cast<std::uint16_t>(k + 2)});
        c.Op(0xB9).Int16(0).Int16(kVerts).Word(static_cast<std::uint16_t>(idx.size()));
        for (auto v : idx) c.Word(v);
    }
    // Both the condition and the end of the vertex-list branch reach this label, just before the
    // routine's Return.
    c.Label(Name("skip", i));
    c.Return();
}

std::size_t RoutineSize(std::size_t i) {
    CodeBuilder c;
    Routine(c, i);
    return c.Size();
}

}  // namespace

std::vector<std::uint8_t> BuildLargeModelCode(std::size_t targetBytes) {
    // Entry code (Perspective, SetScaleX, PBHCall, Return) and the main
    // routine's Return; each routine adds its size and a 6-byte Call32.
    constexpr std::size_t kFixed = 2 + 10 + 6 + 2 + 2;
    std::size_t total = kFixed;
    std::size_t routines = 0;
    // The loop adds whole routines until total reaches targetBytes, so the result can overshoot by
    // up to one routine. It stops early, below the target, if the next routine would pass the room
    // limit.
    while (total < targetBytes) {
        // The extra 6 bytes are the Call32 in main: a 2-byte op code and a 4-byte displacement.
        std::size_t next = RoutineSize(routines) + 6;
        if (total + next > kLayout7Room - 2) break;
        total += next;
        ++routines;
    }

    CodeBuilder c;
    c.Perspective();
    c.SetScaleX("scaled", 0, 0, 8);
    c.Label("scaled");
    c.PbhCall("main", kAttitude);
    c.Return();
    c.Label("main");
    // Each call takes a 32-bit displacement, since later routines lie too far from main for 16
    // bits.
    for (std::size_t i = 0; i < routines; ++i) c.Op(0x8A).Disp32(Name("r", i));
    c.Return();
    for (std::size_t i = 0; i < routines; ++i) {
        c.Label(Name("r", i));
        Routine(c, i);
    }
    return c.Build();
}

}  // namespace quorvel::testkit
