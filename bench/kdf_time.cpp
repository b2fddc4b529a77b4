// One key derivation at the standard cost and nothing else, so that timing
// this process beside morvane-cli in the same run tells how much of the
// program's time is the derivation and how much is the payload's own.
#include <sodium.h>

#include <cstdio>

#include "container/header.h"

int main() {
    const KdfCost cost = KdfCost::standard();
    const char password[] = "bench password";
    unsigned char salt[crypto_pwhash_SALTBYTES];
    unsigned char key[32];
    if (sodium_init() < 0) return 1;
    randombytes_buf(salt, sizeof salt);
    if (crypto_pwhash(key, sizeof key, password, sizeof password - 1, salt, cost.opslimit,
                      cost.memlimit, crypto_pwhash_ALG_ARGON2ID13) != 0) {
        std::fputs("kdf_time: crypto_pwhash failed\n", stderr);
        return 1;
    }
    return 0;
}
