// A layout 7 model whose code holds every instruction of the main code at
// least once, every inline data table kind and the crash octree, for the
// listings checked against hand-written expected files.
#pragma once

#include <cstdint>
#include <vector>

#include "code_builder.hpp"

namespace quorvel::listingtest {

inline void FloatRow(testkit::CodeBuilder& c, std::initializer_list<float> values) {
    for (float v : values) c.Float(v);
}

// withInvalidPolygon: a Poly of 2 vertices too, which a multi-resolution
// listing leaves out.
inline testkit::CodeBuilder AllInstructionsBuilder(bool withInvalidPolygon = true) {
    // Several targets used below, such as "scaled", "entry_return", "sub" and "skip3", are
    // referenced before the Label that defines them. The builder is returned by value once every
    // append is done.
    testkit::CodeBuilder c;
    // Entry code.
    c.Label("code_start").Perspective();
    c.Op(0x8E).Word(5);  // VFileMarker
    // Names "scaled" as its target, and that label is set on the very next instruction.
    c.SetScaleX("scaled", 0, 0, 8);
    c.Label("scaled").PbhCall("main", 0x1C);
    c.Jump("entry_return");
    c.Label("entry_return").Return();

    // Inline data tables behind Jumps.
    c.Label("main").Jump("after_interpolation");
    c.Label("interpolation").InterpolationTable({{1, 2}, {3, 4}}, 10, -20, 30, -40, 50);
    c.Label("after_interpolation").Jump("after_translation");
    // Word 1 and a float come first. They are followed by a 16-float identity matrix, where every
    // fifth value is 1, then word 2 and two rows of four floats.
    c.Label("translation").Word(0x0001).Float(0.5f);
    FloatRow(c, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    c.Word(2);
    FloatRow(c, {0.25f, 1.5f, -2.25f, 0});
    FloatRow(c, {100, 0.5f, 0.5f, 0.5f});
    c.Label("after_translation").Jump("after_rotation");
    // This table has no label of its own, and no instruction in this file points into it. It is
    // only skipped over by the Jump to "after_rotation".
    c.Word(0x0003).Float(2);
    FloatRow(c, {-0.00025f, 1.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    c.Word(1);
    FloatRow(c, {0.5f, 1, 2, 3, 4});
    c.Label("after_rotation").Jump("after_invalid");
    // Four words skipped by the Jump to "after_invalid", so they are never executed as
    // instructions.
    c.Word(0x00C5).Word(1).Word(2).Word(3);

    // Instructions.
    c.Label("after_invalid").Nop();
    c.Op(0x05);
    c.Op(0x08);
    c.Op(0x0F).Int16(3);
    c.Op(0x10).Int16(-1);
    c.ShadedColor(0x0A, 0xF0);
    c.Bitmap("wing", ".bmp", 1, 2, 3, 4);
    c.Bitmap("$pseudo", ".r8 ");
    c.Points(0, {{-10, 0, 20}, {10, 5, -30}});
    c.Op(0x1D).Word(3).Int16(1).Int16(2).Int16(3).Int16(4).Int16(5).Int16(6).Word(0).Word(1).Word(2);
    c.Op(0x1E).Int16(7);
    c.TexPoly(0, 0, 32767, 32767, {{0, 1, 2}, {1, 3, 4}, {2, 5, 6}});
    c.Return();
    c.Call("sub");
    // Targets "skip1", so it jumps over the single 0x37 instruction between it and its label.
    c.IfVarRange("skip1", 0x6E, 1, 16384);
    c.Op(0x37).Int16(1).Int16(-2).Int16(3);
    // Disp16 takes a label, so the displacement to "vector_target" follows whatever the builder
    // emitted before it.
    c.Label("skip1").Op(0x25).Disp16("vector_target").Int16(0).Int16(0).Int16(-32767).Int32(16383);
    c.Label("vector_target").Op(0x26).Word(0x50).Word(65535);
    c.Op(0x29).Word(4).Word(1).Int16(1).Int16(2).Int16(3).Int16(0).Int16(32767).Int16(0);
    c.Poly(0, -32767, 0, -16384, {5, 6, 7}, 0x2A);
    c.Op(0x2D).Byte(10).Byte(0xAB).Byte(20).Byte(30);
    c.Op(0x2E).Byte(1).Byte(2).Byte(3).Byte(4);
    c.Op(0x30).Int16(-32767);
    c.Op(0x33).Disp16("sub").Int16(16384).Int16(-8192).Int16(0);
    c.Op(0x38);
    c.IfVarAnd("skip2", 0x76, 0x0004);
    c.Op(0x3A).Disp16("code_start").Word(1).Word(2).Word(0).Word(0x28C);
    c.Label("skip2").Poly(0, 0, 32767, 0, {0, 1, 2});
    // Skipping this Poly when withInvalidPolygon is false moves every later byte. Later references
    // still resolve because they go through labels rather than fixed offsets.
    if (withInvalidPolygon) c.Poly(1, 2, 3, 0x00010002, {4, 5});
    c.Op(0x40).Word(0x1F);
    c.Op(0x41).Disp16("sub").Word(5);
    c.LoadBitMap(3, 0x82, 1, 0xFE, 3, 4, "tex.bmp");
    c.LoadBitMap(0, 1, 0, 0, 0, 0, "$x");
    c.Op(0x46).Disp16("sub").Int16(1).Int16(-2).Int16(3).Int16(16384).Word(0x10).Int16(0).Word(0x11).Int16(-16384).Word(0x12);
    c.Op(0x4A).Disp16("sub").Word(0x72).Int16(5).Int16(6).Int16(7);
    c.Op(0x4D).Word(0x1234).Word(0xABCD);
    c.Op(0x4E).Word(1).Word(2);
    c.Op(0x50).Byte(1).Byte(2);
    c.Op(0x51).Byte(0xF0).Byte(5);
    c.SurfaceColor(0, 0xFF);
    c.Op(0x5F).Disp16("skip3").Word(100).Word(200);
    c.Op(0x60).Word(3).Int16(1).Int16(2).Int16(3).Int16(4).Int16(5).Int16(6);
    c.Word(0).Int16(0).Int16(0).Word(1).Int16(10).Int16(0).Word(2).Int16(10).Int16(10);
    c.Label("skip3").Op(0x63).Word(7).Dword(0x12345678).Int32(-1).Dword(0).Dword(0xABCDEF01);
    c.Op(0x65).Word(0x2F);
    c.Op(0x66).Word(0x3);
    c.Op(0x68).Int16(1).Int16(-1).Int16(0);
    c.TexPoly(0, 0, -32767, -32767, {{0, 0, 0}, {1, 0, 1}, {2, 1, 1}}, 0x7A);
    // A TexPoly with only two vertices, unlike the three-vertex ones elsewhere in this code.
    c.TexPoly(0, 0, 0, 0, {{0, 0, 0}, {1, 0, 0}});
    c.Op(0x7D);
    c.Op(0x7E).Word(0x7E).Word(1);
    c.Op(0x81).Int16(-5);
    c.Op(0x88).Disp32("sub");
    c.Op(0x89).Int32(1);
    c.Op(0x8A).Disp32("sub");
    c.Op(0x8F).Word(1).Word(0);
    c.Op(0x8F).Word(0).Word(0);
    c.Op(0x93).Word(9);
    c.Op(0x96).Disp16("sub").Word(0x44);
    c.Op(0x9E).Disp32("interpolation").Word(0x58).Int32(100).Word(0x59).Int32(-200).Word(0x5A);
    // Same layout as the 0x9E just above it, but with 0 in the slot where that one holds a Disp32
    // to "interpolation".
    c.Op(0x9E).Int32(0).Word(0x58).Int32(1).Word(0x59).Int32(2).Word(0x5A);
    c.Op(0x9F).Int32(-1);
    c.Op(0x9F).Int32(0);
    c.Op(0xAC).Word(2);
    c.Op(0xAD).Disp32("translation").Int32(1).Int32(-2).Int32(3).Float(0.5f).Float(-1.5f).Float(0);
    c.Op(0xAF).Float(1.5f).Float(-2).Float(100);
    FloatRow(c, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    c.Op(0xAE);
    c.Op(0xB0).Word(64).Int16(7).Word(2).Float(1.5f).Float(-2).Float(0.25f).Float(3).Float(4).Float(5);
    // Eight Int16 values 1 through 8, then 16 raw bytes, directly after the 0xB0 operands.
    for (std::int16_t k = 1; k <= 8; ++k) c.Int16(k);
    c.Raw({0, 1, 2, 3, 4, 5, 6, 7, 250, 251, 252, 253, 254, 255, 9, 10});
    c.Op(0xB2).Word(4).Float(1.5f).Float(-2).Float(3).Int32(7).Float(0.5f).Float(0.25f);
    c.Byte(1).Byte(2).Byte(3).Byte(0xF0).Float(0).Float(1).Float(0);
    c.Op(0xB3).Disp32("skip4").Word(0x6C).Float(0.5f).Float(100);
    c.Label("skip4").Op(0xB5).Word(1).Int32(0);
    FloatRow(c, {1.5f, -2, 3, 0.5f, 0.25f, 1, 0, -1});
    c.Op(0xB6).Word(1).Int32(0);
    // k from 0 to 16 gives 17 floats: 0, 0.25, 0.5 and so on up to 4.0.
    for (int k = 0; k <= 16; ++k) c.Float(0.25f * static_cast<float>(k));
    c.Op(0xB7).Word(1).Int32(5);
    // Chars writes "skin.bmp" padded with '\0' up to 64 bytes.
    c.Word(0x85).Word(0).Byte(1).Byte(2).Byte(3).Byte(0xAA).Int32(-3).Float(0.5f).Chars("skin.bmp", 64, '\0');
    c.Op(0xB8).Int16(1).Int16(-1);
    c.Op(0xB9).Int16(0).Int16(1).Word(3).Int16(0).Int16(0).Int16(0);
    c.Op(0xBA).Int16(0).Int16(2).Word(2).Int16(0).Int16(1);
    c.Label("version").Op(0xBC).Int32(0x0800);
    c.Op(0xBD);
    c.Op(0x0D).Int16(-6);  // a Jump into the BGLVersion before it: a dummy jump
    // Unlike the first IfVarRange, this one points backward to "skip1", earlier in the code.
    c.IfVarRange("skip1", 0x99, -5, 5);
    c.Return();
    // "sub" is a lone Return at the very end. It is reached through Call, Disp16 and Disp32
    // references throughout the code above.
    c.Label("sub").Return();
    return c;
}

}  // namespace quorvel::listingtest
