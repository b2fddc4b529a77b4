#include "password_memory/text_cipher.h"

#include <gtest/gtest.h>

#include <string>

#include "password_memory/keystream.h"

namespace {

std::string allBytes() {
    std::string bytes;
    for (int b = 0; b <= 255; ++b) bytes += static_cast<char>(b);
    return bytes;
}

// Known answers from a throwaway Python script that follows the cipher's
// 1-based arithmetic line by line (key expansion, shuffle, keystream) without
// sharing any code with this implementation. Textbook RC4 gives different
// texts for every one of them (e.g. "64," for "a" under "1234").
TEST(TextCipher, EnciphersKnownVectors) {
    struct Case {
        std::string plain;
        std::string key;
        std::string hexText;
    } const cases[] = {
        {"a", "1234", "45,"},
        {"password", "1234", "54,AB,E5,EC,B8,DD,95,B6,"},
        {"Secret 42", "0000", "00,12,7A,AC,FD,E7,75,74,3B,"},
        {"abc", "", "70,E9,09,"},
        {"密码", "9876", "33,EB,3F,26,BA,A7,"},
        {std::string(8, '\0'), "5555", "C2,1E,98,E5,45,8F,63,5D,"},
    };
    const TextCipher cipher;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain + " / " + c.key);
        EXPECT_EQ(cipher.encipherToHex(c.plain, c.key), c.hexText);
        EXPECT_EQ(cipher.decipherFromHex(c.hexText, c.key), c.plain);
    }
}

// Byte n is 7n mod 256.
std::string multiplesOfSeven(std::size_t size) {
    std::string bytes;
    for (std::size_t n = 0; n < size; ++n) bytes += static_cast<char>(7 * n % 256);
    return bytes;
}

// Known answers from tests/format_twin.py, a second implementation written
// from the cipher's description (its 1-based arrays as they stand), not from
// this code. A keystream fault that enciphering and deciphering share still
// round-trips; these catch it. The script prints them under the same names.
TEST(TextCipher, AgreesWithTheSecondImplementation) {
    struct Case {
        const char* name;
        std::string plain;
        std::string key;
        std::string hexText;
    } const cases[] = {
        {"every byte value and more, past 256 bytes",
         allBytes() + "the keystream's I wraps from 256 to 2", "1234",
         "24,CB,94,9C,CB,B7,E1,D5,73,1E,2A,C8,39,1F,1A,68,D7,BF,19,47,05,C4,6F,B1,CE,"
         "FF,15,F4,36,FB,92,D1,42,EB,CE,61,69,7D,CF,EA,29,1A,77,31,89,C8,78,96,0F,B0,"
         "0D,D6,A1,47,2E,7A,70,81,5C,16,D4,FB,B3,F7,1A,9C,D7,0A,9A,84,86,6D,A1,63,0C,"
         "61,CD,10,EE,0C,86,84,68,A3,22,B5,EC,EB,25,AD,E6,DF,1F,B7,85,AB,61,22,66,7E,"
         "C8,03,F8,8B,2E,7F,DC,49,AE,34,8E,61,3E,06,9C,84,11,EA,E5,96,87,2B,E0,E3,DE,"
         "CE,12,6E,E7,58,0C,8A,F0,CA,E0,34,B5,9C,3F,BC,16,15,D5,50,12,13,FD,58,16,49,"
         "9C,E8,0F,FD,34,DA,C7,DA,87,F1,87,57,8E,CA,71,CC,5A,B3,28,52,16,40,35,B9,2A,"
         "05,32,43,91,A9,A7,3A,CB,AA,14,33,7A,A3,A1,2F,11,0B,1D,BB,7F,7F,B6,3F,4E,BC,"
         "36,CE,AF,E0,78,38,72,27,3A,BB,05,71,60,57,D3,E7,CE,27,41,21,03,10,31,5C,4C,"
         "75,DC,00,56,E2,06,D4,29,EB,B7,2B,AA,59,5C,A6,F9,5E,87,40,08,31,96,88,AB,EF,"
         "51,CD,4C,D4,6F,69,DB,18,51,A5,33,CC,1A,62,A9,D7,38,87,5A,85,AC,5C,1A,8E,61,"
         "BE,28,E5,26,D8,0C,A1,45,C1,2D,B3,7D,7C,12,80,5B,BD,A2,"},
        {"a key longer than the text", "hunter2", "a key that is longer than the text",
         "C5,2F,E1,B2,68,48,E4,"},
        {"a key longer than 256 bytes", "remembered", multiplesOfSeven(300),
         "E8,45,15,87,4B,76,11,EC,D7,24,"},
        {"an empty key", "已加密_密码", "", "F4,3C,D8,92,33,3C,B2,6D,3C,FB,57,8A,BE,CC,D8,39,"},
        {"a four-digit key over a UTF-8 text", "密码 with space", "4821",
         "2B,8C,C8,4A,84,0B,C2,10,C3,4E,B3,7B,45,3E,80,DA,20,"},
    };
    const TextCipher cipher;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cipher.encipherToHex(c.plain, c.key), c.hexText);
        EXPECT_EQ(cipher.decipherFromHex(c.hexText, c.key), c.plain);
    }
}

// Past 128 bytes I wraps from 256 back to 2; the same script gives these
// bytes 127 to 132 of 300 zero bytes under "1234".
TEST(TextCipher, KeystreamWrapsAfter128Bytes) {
    const std::string hexText = TextCipher().encipherToHex(std::string(300, '\0'), "1234");
    EXPECT_EQ(hexText.substr(126 * 3, 6 * 3), "6C,11,67,D9,8E,09,");
}

TEST(TextCipher, RoundTripsTextsUnderKeys) {
    const std::string texts[] = {
        "", "x", "hunter2", "已加密_密码", allBytes(), std::string(1000, 'z')};
    const std::string keys[] = {"", "0000", "1234", "密钥", allBytes(), std::string(300, 'k')};
    const TextCipher cipher;
    for (const std::string& text : texts) {
        for (const std::string& key : keys) {
            SCOPED_TRACE(std::to_string(text.size()) + " bytes under a key of " +
                         std::to_string(key.size()));
            const std::string hexText = cipher.encipherToHex(text, key);
            EXPECT_EQ(hexText.size(), 3 * text.size());
            EXPECT_EQ(hexText, cipher.encipherToHex(text, key));
            EXPECT_EQ(cipher.decipherFromHex(hexText, key), text);
        }
    }
}

TEST(TextCipher, KeysThatExpandAlikeEncipherAlike) {
    struct Case {
        std::string key;
        std::string sameAs;
    } const cases[] = {
        {"", std::string(1, '\0')},         // an empty key is all zero bytes
        {"1234", "12341234"},               // a key repeats every length cells
        {allBytes() + "tail", allBytes()},  // bytes past the 256th take no part
        {std::string(300, 'k'), std::string(256, 'k')},
    };
    const TextCipher cipher;
    const std::string plain = allBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.size());
        EXPECT_EQ(cipher.encipherToHex(plain, c.key), cipher.encipherToHex(plain, c.sameAs));
    }
    EXPECT_NE(cipher.encipherToHex(plain, "1234"), cipher.encipherToHex(plain, "1235"));
}

TEST(TextCipher, HexTextIsUpperCaseWithACommaAfterEveryPair) {
    const std::string hexText = TextCipher().encipherToHex(allBytes(), "1234");
    for (std::size_t at = 0; at < hexText.size(); at += 3) {
        EXPECT_NE(std::string("0123456789ABCDEF").find(hexText[at]), std::string::npos);
        EXPECT_NE(std::string("0123456789ABCDEF").find(hexText[at + 1]), std::string::npos);
        EXPECT_EQ(hexText[at + 2], ',');
    }
}

TEST(TextCipher, DeciphersLowerCaseAndCommaFreeTextAlike) {
    const TextCipher cipher;
    const std::string plain = cipher.decipherFromHex("0A,FF,", "1234");
    EXPECT_EQ(plain.size(), 2u);
    for (const char* variant : {"0a,ff,", "0AFF", "0aFf", ",0A,,FF", "0A,FF"}) {
        SCOPED_TRACE(variant);
        EXPECT_EQ(cipher.decipherFromHex(variant, "1234"), plain);
    }
    EXPECT_EQ(cipher.decipherFromHex("", "1234"), "");
    EXPECT_EQ(cipher.decipherFromHex(",,,", "1234"), "");
}

TEST(TextCipher, OddDigitCountLeavesAOneDigitLastByte) {
    const TextCipher cipher;
    EXPECT_EQ(cipher.decipherFromHex("0A,F", "1234"), cipher.decipherFromHex("0A,0F,", "1234"));
}

TEST(HexPair, WritesTwoUpperCaseDigits) {
    EXPECT_EQ(hexPair(0x00), "00");
    EXPECT_EQ(hexPair(0x0A), "0A");
    EXPECT_EQ(hexPair(0xAB), "AB");
    EXPECT_EQ(hexPair(0xFF), "FF");
}

TEST(HexValue, ReadsDigitsOfEitherCase) {
    struct Case {
        const char* text;
        std::uint64_t value;
    } const cases[] = {
        {"", 0},     {"0", 0},   {"F", 15},    {"ff", 255},
        {"fF", 255}, {"1a", 26}, {"100", 256}, {"ABCDEF", 0xABCDEF},
        {"G1", 1},  // not a digit: counts as 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hexValue(c.text), c.value) << c.text;
    }
}

// The keystream's index claims, checked on hand-made states. From the
// identity state (cell c holds c), tracing the arithmetic by hand:
//   byte 1: I=2 (cell 1, value 1), J=2, T=3: S[3]=2
//   byte 2: I=4 (cell 3, value 3), J=6, swap S[4]=5 S[6]=3, T=9: 8
//   byte 3: I=6 (cell 5, value 3), J=10, swap S[6]=9 S[10]=3, T=13: 12
//   byte 4: I=8 (cell 7, value 7), J=18, swap S[8]=17 S[18]=7, T=25: 24
//   byte 5: I=10 (cell 9, value 3), J=22, swap S[10]=21 S[22]=3, T=25: 24
// Textbook RC4 from the same state gives 2, then 5.
TEST(Keystream, FollowsTheOneBasedIndexesFromTheIdentityState) {
    CipherState identity;
    for (int c = 0; c < 256; ++c) identity[c] = static_cast<unsigned char>(c);
    Keystream keystream(identity);
    for (int expected : {2, 8, 12, 24, 24}) {
        EXPECT_EQ(keystream.next(), expected);
    }
}

// On a state of zeros the output is 0 unless a marked cell is read as S[I]:
// a marker m in cell 1 comes out at once if cell 1 is the first S[I]; a
// marker 100 in cell 9 (with 7 in cell 100) gives 7 only if cell 9 is the
// fifth S[I], where RC4 would read cell 5.
TEST(Keystream, FirstSIIsCellOneAndTheFifthCellNine) {
    CipherState first{};
    first[1] = 100;
    EXPECT_EQ(Keystream(first).next(), 100);

    CipherState fifth{};
    fifth[9] = 100;
    fifth[100] = 7;
    Keystream keystream(fifth);
    for (int expected : {0, 0, 0, 0, 7}) {
        EXPECT_EQ(keystream.next(), expected);
    }
}

}  // namespace
