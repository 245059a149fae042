// Screens from emulator snapshots: a snapshot made of a known
// screen (by hand as the form's documents lay it out, or by snapconv from
// one) imports to the cells that screen gives as a .scr; a cut or damaged
// file, or one without its screen, is refused and the picture kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "support/ScreenImportFixture.h"
#include "forms/ImportFile.h"
#include "model/Palette.h"
#include "model/Picture.h"

namespace {

constexpr std::size_t Bank = 0x4000;

// A bank of 16K with a screen at its start and something else after it.
Bytes bankWithScreen(const Bytes& screen) {
    Bytes bank(Bank, 0x00);
    std::copy(screen.begin(), screen.end(), bank.begin());
    for (std::size_t k = Screen; k < Bank; ++k) bank[k] = static_cast<std::uint8_t>(k * 7);
    return bank;
}

void put(Bytes& out, const Bytes& part) { out.insert(out.end(), part.begin(), part.end()); }

// The 27-byte .sna header: registers, interrupt mode 1, SP 0xFF00 (where a
// 48K .sna keeps the PC), border 0.
Bytes snaHeader() {
    Bytes header(27, 0);
    header[19] = 0x04;  // IFF2
    header[23] = 0x00, header[24] = 0xFF;  // SP
    header[25] = 1;   // IM 1
    return header;
}

// A 48K .sna: the header, then RAM from 0x4000, the screen first.
Bytes sna48(const Bytes& screen) {
    Bytes sna = snaHeader();
    put(sna, bankWithScreen(screen));
    Bytes upper(2 * Bank, 0x00);
    upper[0xFF00 - 0x8000] = 0x00, upper[0xFF01 - 0x8000] = 0x80;  // the PC on the stack: 0x8000
    put(sna, upper);
    return sna;
}

// A 128K .sna: the header, banks 5, 2 and the one paged at 0xC000 (0), the
// PC, the paging register, no TR-DOS, then banks 1, 3, 4, 6, 7.
Bytes sna128(const Bytes& bank5Screen, const Bytes& bank7Screen, std::uint8_t pagingRegister) {
    Bytes sna = snaHeader();
    put(sna, bankWithScreen(bank5Screen));
    put(sna, Bytes(Bank, 0x02));
    put(sna, Bytes(Bank, 0x00));
    put(sna, {0x00, 0x80, pagingRegister, 0x00});
    for (const int bank : {1, 3, 4, 6, 7}) put(sna, bank == 7 ? bankWithScreen(bank7Screen) : Bytes(Bank, static_cast<std::uint8_t>(bank)));
    return sna;
}

// A version 1 .z80: the 30-byte header (PC 0x8000, bit 5 of byte 12: the
// memory is compressed), then the 48K compressed as the form says: ED ED n b
// for n times b (runs of five or more, or of two or more EDs), the byte after
// a single ED never starting a run, and 00 ED ED 00 at the end.
Bytes z80Version1(const Bytes& screen) {
    Bytes z80(30, 0);
    z80[6] = 0x00, z80[7] = 0x80;  // PC
    z80[8] = 0x00, z80[9] = 0xFF;  // SP
    z80[12] = 0x20;                // compressed, border 0
    z80[29] = 1;                   // IM 1
    const Bytes sna = sna48(screen);
    const Bytes ram(sna.begin() + 27, sna.end());
    for (std::size_t at = 0; at < ram.size();) {
        const std::uint8_t b = ram[at];
        std::size_t run = 1;
        while (at + run < ram.size() && ram[at + run] == b && run < 255) ++run;
        if (run >= 5 || (b == 0xED && run >= 2)) {
            put(z80, {0xED, 0xED, static_cast<std::uint8_t>(run), b});
            at += run;
            continue;
        }
        z80.push_back(b);
        ++at;
        if (b == 0xED && at < ram.size()) z80.push_back(ram[at++]);
    }
    put(z80, {0x00, 0xED, 0xED, 0x00});
    return z80;
}

// An .szx without the RAM page chunk of one bank (each chunk: 4-letter id,
// 32-bit little-endian size, data; a RAMP's page number is its third byte).
Bytes withoutPage(const Bytes& szx, std::uint8_t page) {
    Bytes out(szx.begin(), szx.begin() + 8);
    for (std::size_t at = 8; at + 8 <= szx.size();) {
        const std::size_t size = szx[at + 4] | szx[at + 5] << 8 | szx[at + 6] << 16 | static_cast<std::size_t>(szx[at + 7]) << 24;
        const bool drop = std::equal(szx.begin() + static_cast<long>(at), szx.begin() + static_cast<long>(at) + 4, "RAMP") &&
                          szx[at + 8 + 2] == page;
        if (!drop) out.insert(out.end(), szx.begin() + static_cast<long>(at), szx.begin() + static_cast<long>(at + 8 + size));
        at += 8 + size;
    }
    return out;
}

bool have(const char* program) { return std::system(("command -v " + std::string(program) + " > /dev/null 2>&1").c_str()) == 0; }

}  // namespace

TEST_F(SnapshotImportTest, HandMadeSnapshotsGiveTheirScreen) {
    const Bytes screen = knownScreen(1);
    writeBytes(dir.file("s48.sna"), sna48(screen));
    expectCells("s48.sna", screen);
    writeBytes(dir.file("v1.z80"), z80Version1(screen));
    expectCells("v1.z80", screen);
    // A 128K's shown screen: bank 7 with bit 3 of the paging register set, else bank 5.
    writeBytes(dir.file("shadow.sna"), sna128(knownScreen(2), knownScreen(3), 0x18));
    expectCells("shadow.sna", knownScreen(3));
    writeBytes(dir.file("normal.sna"), sna128(knownScreen(2), knownScreen(3), 0x10));
    expectCells("normal.sna", knownScreen(2));
}

// The form comes from the table's row, not from the name: a snapshot under
// any name reads as the form chosen (--from, or the Import dialog's pattern).
TEST_F(SnapshotImportTest, TheChosenFormReadsAnyName) {
    const Bytes screen = knownScreen(9);
    writeBytes(dir.file("snapshot.bin"), z80Version1(screen));
    writeBytes(dir.file("other.bin"), sna48(screen));
    const auto expected = screenCells(screen);
    for (const auto& [name, form] : {std::pair{"snapshot.bin", "z80"}, std::pair{"other.bin", "sna"}}) {
        ASSERT_EQ(convert({"--from", form, dir.file(name), dir.file("out.atr")}), 0) << err.str();
        const Bytes attributes = readBytes(dir.file("out.atr"));
        EXPECT_TRUE(std::equal(attributes.begin(), attributes.end(), expected->attributes())) << name;
    }
}

// snapconv (libspectrum's own writer) agrees with our v1 .z80, and what it
// writes, .z80 version 3 (48K and 128K) and .szx, imports to the same screen.
TEST_F(SnapshotImportTest, SnapconvSnapshotsGiveTheirScreen) {
    if (!have("snapconv")) GTEST_SKIP() << "needs snapconv (Debian: fuse-emulator-utils)";
    const Bytes screen = knownScreen(4);
    writeBytes(dir.file("v1.z80"), z80Version1(screen));
    ASSERT_TRUE(snapconv("v1.z80", "from-v1.sna"));
    const Bytes read = readBytes(dir.file("from-v1.sna"));
    ASSERT_EQ(read.size(), 27 + 3 * Bank);
    EXPECT_TRUE(std::equal(screen.begin(), screen.end(), read.begin() + 27)) << "snapconv reads our .z80 otherwise";
    writeBytes(dir.file("s48.sna"), sna48(screen));
    for (const char* made : {"v3.z80", "s48.szx"}) {
        ASSERT_TRUE(snapconv("s48.sna", made)) << made;
        expectCells(made, screen);
    }
    writeBytes(dir.file("shadow.sna"), sna128(knownScreen(5), knownScreen(6), 0x18));
    for (const char* made : {"shadow.z80", "shadow.szx"}) {
        ASSERT_TRUE(snapconv("shadow.sna", made)) << made;
        const Bytes z80 = readBytes(dir.file(made));
        if (std::string(made).ends_with(".z80")) {
            ASSERT_GT(z80.size(), 34u);
            const int extra = z80[30] | z80[31] << 8;
            EXPECT_TRUE(extra == 54 || extra == 55) << "a version 3 header, not " << extra;
            EXPECT_EQ(z80[35] & 0x08, 0x08) << "the shadow screen shown";  // libspectrum takes a 128K .sna for a Pentagon
        }
        expectCells(made, knownScreen(6));
    }
}

TEST_F(SnapshotImportTest, DamagedAndScreenlessFilesAreRefused) {
    const Bytes sna = sna48(knownScreen(7));
    writeBytes(dir.file("cut.sna"), Bytes(sna.begin(), sna.begin() + 30000));
    expectRefused("cut.sna", "damaged file:");
    const Bytes z80 = z80Version1(knownScreen(7));
    writeBytes(dir.file("cut.z80"), Bytes(z80.begin(), z80.begin() + static_cast<long>(z80.size() / 2)));
    expectRefused("cut.z80", "damaged file:");
    writeBytes(dir.file("noise.szx"), Bytes(100, 0x5A));
    expectRefused("noise.szx", "damaged file:");
    writeBytes(dir.file("empty.z80"), {});
    expectRefused("empty.z80", "damaged file:");
    // Cut inside the headers: libspectrum itself reads past such ends, so they
    // are refused before it sees them; and a bzip2 signature, which it would
    // try to unpack for ever.
    Bytes version3 = z80;
    version3[6] = version3[7] = 0;  // PC 0: a second header follows
    version3[30] = 54;
    writeBytes(dir.file("header.z80"), Bytes(version3.begin(), version3.begin() + 40));
    expectRefused("header.z80", "damaged file:");
    writeBytes(dir.file("short.z80"), Bytes(z80.begin(), z80.begin() + 10));
    expectRefused("short.z80", "damaged file:");
    for (const char* name : {"packed.z80", "packed.szx", "packed.tzx"}) {
        writeBytes(dir.file(name), {'B', 'Z', 'h'});
        expectRefused(name, "damaged file:");
    }
    if (!have("snapconv")) GTEST_SKIP() << "needs snapconv (Debian: fuse-emulator-utils)";
    writeBytes(dir.file("s48.sna"), sna);
    ASSERT_TRUE(snapconv("s48.sna", "whole.szx"));
    writeBytes(dir.file("noscreen.szx"), withoutPage(readBytes(dir.file("whole.szx")), 5));
    expectRefused("noscreen.szx", "no screen in file:");
    const Bytes szx = readBytes(dir.file("whole.szx"));
    writeBytes(dir.file("cut.szx"), Bytes(szx.begin(), szx.begin() + static_cast<long>(szx.size() - 100)));
    expectRefused("cut.szx", "damaged file:");
}
