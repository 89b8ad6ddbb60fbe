/*
 * Holds the wording shown on the home, pause, end-of-run and info panels and on the jump cue as
 * compile-time C strings, which the canvas builders pass straight to their labels and buttons.
 */
#pragma once
// The interface's own texts (Indonesian, as the game speaks).
namespace content::hud_texts {

// Inline constexpr lets several source files include the header and share one definition of each
// string. The literals live as long as the program, so a widget or table may keep the bare
// pointer.
inline constexpr const char* kTitle = "Barong";
inline constexpr const char* kSubtitle = "Galungan Run";
inline constexpr const char* kTapToPlay = "Ketuk layar untuk bermain";
// The adjacent literals join into one string, and only the \n breaks the line. The label has half
// of a 260 unit panel, 130 units at size 36, so further lines soon run out of room.
inline constexpr const char* kHowTo =
    "Geser ke kiri atau kanan untuk pindah jalur,\nke atas untuk melompat, ke bawah untuk "
    "meluncur.";

inline constexpr const char* kPause = "Jeda";
inline constexpr const char* kResume = "Lanjutkan";
inline constexpr const char* kRetry = "Ulangi";
inline constexpr const char* kHome = "Beranda";
inline constexpr const char* kMainMenu = "Menu Utama";
inline constexpr const char* kSettings = "Pengaturan";
inline constexpr const char* kExit = "Keluar";
inline constexpr const char* kClose = "Tutup";
inline constexpr const char* kNext = "Lanjut";

inline constexpr const char* kGameOver = "Permainan Berakhir";
// The game-over panel builds object names from this caption and the next two by adding "Caption".
// Rewording one therefore renames its label object as well as changing what is shown.
inline constexpr const char* kSavedVillagers = "Warga diselamatkan";
inline constexpr const char* kDistance = "Jarak tempuh";
inline constexpr const char* kCoins = "Kepeng terkumpul";
inline constexpr const char* kContinueAd = "Lanjutkan (tonton iklan)";

inline constexpr const char* kWin = "Menang!";
inline constexpr const char* kWinText =
    "Celuluk telah dikalahkan.\nDesa kembali damai di hari raya Galungan.";
// The win panel's wording for the same UIManager::Retry call that kRetry labels on the pause and
// game-over panels.
inline constexpr const char* kPlayAgain = "Main Lagi";
// Plays the run just ended again (worked from outside the game's own components).
inline constexpr const char* kWatchAgain = "Tonton ulang";

inline constexpr const char* kAngry = "Amarah Barong";
inline constexpr const char* kJourney = "Perjalanan";
inline constexpr const char* kVillagers = "Warga";
inline constexpr const char* kShieldCoins = "Kepeng perisai";
inline constexpr const char* kCeluluk = "Celuluk";
// While he charges within reach: the jump that strikes him.
inline constexpr const char* kJumpNow = "Lompat!";

inline constexpr const char* kWargaTitle = "Warga Desa";
// The 30 here is plain text and follows nothing: the villager counter in the HUD starts as "0/30"
// on its own, so a new threshold must be changed in both.
inline constexpr const char* kWargaText =
    "Celuluk telah menyihir warga desa hingga membatu kelabu. Sentuh mereka saat berlari "
    "untuk mematahkan sihirnya. Setiap 30 warga yang kau selamatkan memberi Barong satu "
    "nyawa tambahan.";
inline constexpr const char* kPowerUpTitle = "Kepeng Emas";
// The 100 coins match the HUD's shield coin slider, which runs from 0 to 100.
inline constexpr const char* kPowerUpText =
    "Kumpulkan kepeng emas di sepanjang jalan. Setiap 100 kepeng membangkitkan perisai biru "
    "selama 10 detik: tak satu rintangan pun dapat melukai Barong.";
inline constexpr const char* kBantuanTitle = "Bantuan";
// The five strikes match the Celuluk bar, built with a maximum of 5 and four notches. The second
// help text repeats the number.
inline constexpr const char* kBantuanText =
    "Celuluk sudah dekat! Hindari proyektil dan bambu yang ia lemparkan. Saat ia menyerbu "
    "mendekat, melompatlah untuk menyerangnya. Lima serangan akan mengusirnya dari desa.";
inline constexpr const char* kBantuan2Title = "Cara Melawan Celuluk";
inline constexpr const char* kBantuan2Text =
    "Celuluk melempar bola api ke salah satu jalur: geser ke kiri atau ke kanan untuk "
    "menghindar, atau melompatlah. Bambu yang ia lempar melintang di semua jalur: geser ke "
    "atas untuk melompatinya. Lalu ia menyerbu mendekat: saat ia dekat, geser ke atas untuk "
    "menyerangnya. Lima serangan akan mengalahkannya!";
inline constexpr const char* kGamelanTitle = "Gamelan";

}  // namespace content::hud_texts
