#!/usr/bin/env python3
"""A second implementation of what Morvane writes, kept apart from the C++
code so that the two can check each other: the container and the data digest
as docs/FORMAT.md gives them, and the stored password's text cipher from its
description (1-based, not RC4). Python's hashlib does BLAKE2b; Argon2id and
XChaCha20-Poly1305 come from libsodium through ctypes.

  format_twin.py write OUT DATA PASSWORD      seal DATA's bytes at the cheapest cost
  format_twin.py read IN OUT PASSWORD         check every record and write the data
  format_twin.py describe IN PASSWORD         the header and segment layout
  format_twin.py make-fixture OUT             tests/fixtures/container-v1-three-segments.bin
  format_twin.py text-cipher-vectors          the vectors of text_cipher_test.cpp
"""

import ctypes
import ctypes.util
import hashlib
import struct
import sys

MIB = 1 << 20
HEADER_SIZE = 88
TAG_SIZE = 16
SEALED_SEGMENT_SIZE = MIB + TAG_SIZE
MAGIC = b"MORVANE\x1a"
FILE_MAGIC = 20071217
CHEAPEST = (1, 8192)
ARGON2ID13 = 2

FIXTURE_PASSWORD = "三段 fixture 口令"
FIXTURE_DATA_SIZE = 2 * MIB + 1000


def fixture_data():
    """The fixture's data block: byte i is i mod 251, so no segment repeats another."""
    pattern = bytes(range(251))
    return (pattern * (FIXTURE_DATA_SIZE // 251 + 1))[:FIXTURE_DATA_SIZE]


def load_sodium():
    sodium = ctypes.CDLL(ctypes.util.find_library("sodium") or "libsodium.so.23")
    if sodium.sodium_init() < 0:
        sys.exit("format_twin: libsodium does not start")
    u8p, ull = ctypes.c_char_p, ctypes.c_ulonglong
    sodium.crypto_pwhash.argtypes = [u8p, ull, u8p, ull, u8p, ull, ctypes.c_size_t, ctypes.c_int]
    sodium.crypto_aead_xchacha20poly1305_ietf_encrypt.argtypes = [
        u8p, ctypes.POINTER(ull), u8p, ull, u8p, ull, u8p, u8p, u8p]
    sodium.crypto_aead_xchacha20poly1305_ietf_decrypt.argtypes = [
        u8p, ctypes.POINTER(ull), u8p, u8p, ull, u8p, ull, u8p, u8p]
    sodium.randombytes_buf.argtypes = [u8p, ctypes.c_size_t]
    return sodium


sodium = None


def library():
    global sodium
    if sodium is None:
        sodium = load_sodium()
    return sodium


def random_bytes(count):
    out = ctypes.create_string_buffer(count)
    library().randombytes_buf(out, count)
    return out.raw


def data_digest(b):
    leaves = b"".join(hashlib.blake2b(b[i:i + MIB], digest_size=32, person=b"morvane-leaf").digest()
                      for i in range(0, len(b), MIB))
    return hashlib.blake2b(struct.pack("<Q", len(b)) + leaves, digest_size=16,
                           person=b"morvane-root").hexdigest()


def derive_keys(password, salt, opslimit, memlimit):
    """The payload key and the header key."""
    master = ctypes.create_string_buffer(32)
    if library().crypto_pwhash(master, 32, password, len(password), salt, opslimit, memlimit,
                               ARGON2ID13) != 0:
        raise MemoryError("crypto_pwhash")

    def subkey(subkey_id):
        return hashlib.blake2b(b"", digest_size=32, key=master.raw,
                               salt=struct.pack("<Q", subkey_id) + bytes(8),
                               person=b"MORVANE1" + bytes(8)).digest()

    return subkey(1), subkey(2)


def header_mac(header_start, header_key):
    return hashlib.blake2b(header_start, digest_size=32, key=header_key).digest()


def nonce(prefix, index, last):
    return prefix + struct.pack(">Q", index) + bytes([1 if last else 0])


def plain_stream(password, data):
    return (struct.pack("<i", FILE_MAGIC) + data_digest(password).encode() +
            data_digest(data).encode() + struct.pack("<Q", len(data)) + data)


def seal_container(password, data, opslimit, memlimit):
    salt, prefix = random_bytes(16), random_bytes(15)
    start = MAGIC + bytes([1]) + struct.pack("<IQ", opslimit, memlimit) + salt + prefix + \
        struct.pack("<I", MIB)
    payload_key, header_key = derive_keys(password, salt, opslimit, memlimit)
    stream = plain_stream(password, data)
    segments = [stream[i:i + MIB] for i in range(0, len(stream), MIB)] or [b""]
    sealed = []
    for index, segment in enumerate(segments):
        out = ctypes.create_string_buffer(len(segment) + TAG_SIZE)
        length = ctypes.c_ulonglong()
        library().crypto_aead_xchacha20poly1305_ietf_encrypt(
            out, ctypes.byref(length), segment, len(segment), None, 0, None,
            nonce(prefix, index, index == len(segments) - 1), payload_key)
        sealed.append(out.raw[:length.value])
    return start + header_mac(start, header_key) + b"".join(sealed)


class Refused(Exception):
    """A container that a reader must not accept, with the reason as the reader sees it."""


def parse_header(file):
    if len(file) < HEADER_SIZE or file[:8] != MAGIC or file[8] != 1:
        raise Refused("NotContainer")
    opslimit, memlimit = struct.unpack_from("<IQ", file, 9)
    (segment_size,) = struct.unpack_from("<I", file, 52)
    if segment_size != MIB or not 1 <= opslimit <= 32 or not 8192 <= memlimit <= 2 << 30:
        raise Refused("NotContainer")
    return {"opslimit": opslimit, "memlimit": memlimit, "salt": file[21:37],
            "prefix": file[37:52], "mac": file[56:88]}


def segment_layout(file):
    """(offset, sealed size) of every segment, as the file's size alone gives them."""
    payload = len(file) - HEADER_SIZE
    count = -(-payload // SEALED_SEGMENT_SIZE)
    last = payload - (count - 1) * SEALED_SEGMENT_SIZE
    if count == 0 or last < TAG_SIZE or (last == TAG_SIZE and count > 1):
        raise Refused("Tampered")
    return [(HEADER_SIZE + i * SEALED_SEGMENT_SIZE,
             SEALED_SEGMENT_SIZE if i + 1 < count else last) for i in range(count)]


def open_container(password, file):
    """The plain stream of a container, every tag checked."""
    header = parse_header(file)
    payload_key, header_key = derive_keys(password, header["salt"], header["opslimit"],
                                          header["memlimit"])
    if header_mac(file[:56], header_key) != header["mac"]:
        raise Refused("WrongPassword")
    layout = segment_layout(file)
    stream = []
    for index, (offset, size) in enumerate(layout):
        out = ctypes.create_string_buffer(max(size - TAG_SIZE, 1))
        length = ctypes.c_ulonglong()
        if library().crypto_aead_xchacha20poly1305_ietf_decrypt(
                out, ctypes.byref(length), None, file[offset:offset + size], size, None, 0,
                nonce(header["prefix"], index, index + 1 == len(layout)), payload_key) != 0:
            raise Refused("Tampered")
        stream.append(out.raw[:length.value])
    return b"".join(stream)


def read_records(password, stream):
    """The data block, once the records say it is the one that was sealed."""
    if len(stream) < 76 or struct.unpack_from("<i", stream, 0)[0] != FILE_MAGIC:
        raise Refused("NotContainer")
    if stream[4:36] != data_digest(password).encode():
        raise Refused("WrongPassword")
    (length,) = struct.unpack_from("<Q", stream, 68)
    data = stream[76:]
    if length != len(data) or stream[36:68] != data_digest(data).encode():
        raise Refused("Tampered")
    return data


def describe(file, password):
    header = parse_header(file)
    stream = open_container(password, file)
    lines = [f"size {len(file)}, SHA-256 {hashlib.sha256(file).hexdigest()}"]
    for name, value in [("opslimit", header["opslimit"]), ("memlimit", header["memlimit"]),
                        ("salt", header["salt"].hex()), ("nonce prefix", header["prefix"].hex()),
                        ("MAC", header["mac"].hex())]:
        lines.append(f"{name}: {value}")
    for index, (offset, size) in enumerate(segment_layout(file)):
        lines.append(f"segment {index}: at {offset}, {size - TAG_SIZE} bytes + tag, "
                     f"tag {file[offset + size - TAG_SIZE:offset + size].hex()}")
    lines.append(f"stream {len(stream)} bytes: {stream[:76].hex()}")
    data = read_records(password, stream)
    lines.append(f"data {len(data)} bytes, SHA-256 {hashlib.sha256(data).hexdigest()}")
    return "\n".join(lines)


# The stored password's cipher, written with the 1-based arrays S[1..256] and
# K[1..256] of its description; index 0 of each list is unused.

def text_cipher_keystream(data, key):
    k = [0] * 257
    p = 1
    for n in range(1, 257):
        if p > len(key):
            p = 1
        k[n] = key[p - 1] if key else 0
        p += 1
    s = [0] + [n - 1 for n in range(1, 257)]
    j = 0
    for n in range(1, 257):
        j = ((j + s[n] + k[n]) % 256) + 1
        s[n], s[j] = s[j], s[n]
    i = j = 0
    out = bytearray()
    for d in data:
        i = ((i + 1) % 256) + 1
        j = ((j + s[i]) % 256) + 1
        s[i], s[j] = s[j], s[i]
        t = ((s[i] + (s[j] % 256)) % 256) + 1
        out.append(d ^ s[t])
    return bytes(out)


def encipher_to_hex(plain, key):
    return "".join("0123456789ABCDEF"[b >> 4] + "0123456789ABCDEF"[b & 15] + ","
                   for b in text_cipher_keystream(plain, key))


def decipher_from_hex(hex_text, key):
    digits = hex_text.replace(",", "")
    pieces = [digits[at:at + 2] for at in range(0, len(digits), 2)]
    return text_cipher_keystream(bytes(int(piece, 16) & 0xFF for piece in pieces), key)


ALL_BYTES = bytes(range(256))

# name, plain, key: text_cipher_test.cpp builds the same texts.
TEXT_CIPHER_CASES = [
    ("every byte value and more, past 256 bytes",
     ALL_BYTES + b"the keystream's I wraps from 256 to 2", b"1234"),
    ("a key longer than the text", b"hunter2", b"a key that is longer than the text"),
    ("a key longer than 256 bytes", b"remembered", bytes((7 * n) % 256 for n in range(300))),
    ("an empty key", "已加密_密码".encode(), b""),
    ("a four-digit key over a UTF-8 text", "密码 with space".encode(), b"4821"),
]


def text_cipher_vectors():
    lines = []
    for name, plain, key in TEXT_CIPHER_CASES:
        hex_text = encipher_to_hex(plain, key)
        assert decipher_from_hex(hex_text, key) == plain
        assert decipher_from_hex(hex_text.lower(), key) == plain
        lines.append(f"{name}:\n{hex_text}")
    return "\n".join(lines)


def read_file(path):
    with open(path, "rb") as f:
        return f.read()


def write_file(path, content):
    with open(path, "wb") as f:
        f.write(content)


def main(args):
    command = args[0] if args else ""
    try:
        if command == "write" and len(args) == 4:
            write_file(args[1], seal_container(args[3].encode(), read_file(args[2]), *CHEAPEST))
        elif command == "read" and len(args) == 4:
            password = args[3].encode()
            write_file(args[2], read_records(password, open_container(password, read_file(args[1]))))
        elif command == "describe" and len(args) == 3:
            print(describe(read_file(args[1]), args[2].encode()))
        elif command == "make-fixture" and len(args) == 2:
            password = FIXTURE_PASSWORD.encode()
            write_file(args[1], seal_container(password, fixture_data(), *CHEAPEST))
            print(describe(read_file(args[1]), password))
        elif command == "text-cipher-vectors" and len(args) == 1:
            print(text_cipher_vectors())
        else:
            sys.exit(__doc__)
    except Refused as refused:
        sys.exit(f"format_twin: refused: {refused}")


if __name__ == "__main__":
    main(sys.argv[1:])
