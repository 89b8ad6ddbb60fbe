#pragma once
// What the Celuluk says: lines 0 to 3 before the fight, 5 to 7 after it (line 4 stands
// while the help card explains the fight, and is never shown).
#include <array>

namespace content::boss {

inline constexpr std::array<const char*, 8> kPercakapan = {
    "Hihihi... Jadi kau Barong yang berani masuk ke desaku? Di hari raya Galungan ini, "
    "akulah yang berkuasa!",
    "Lihat warga desamu: semuanya sudah membatu kelabu oleh sihirku. Tak ada yang bisa "
    "menolong mereka!",
    "Kau bilang dharma selalu menang melawan adharma? Omong kosong! Kegelapan malam ini "
    "milikku.",
    "Bersiaplah, Barong! Api dan bambuku akan menghentikan langkahmu di jalan ini!",
    "Rasakan kemarahanku!",
    "Aduh... aduh! Kekuatanmu terlalu besar, Barong...",
    "Baiklah, aku menyerah. Sihirku atas warga desa akan kulepaskan.",
    "Tapi ingat, Barong... selama masih ada kegelapan, aku akan kembali! Hihihi...",
};

}  // namespace content::boss
