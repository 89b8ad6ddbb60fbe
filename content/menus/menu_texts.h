#pragma once
// The menus' own texts (Indonesian, as the game speaks).
namespace content::menu_texts {

inline constexpr const char* kTitle = "Barong";
inline constexpr const char* kSubtitle = "Galungan Run";
// Caption of the shared loading panel, so a change shows in each scene that builds one.
inline constexpr const char* kLoading = "Memuat...";

inline constexpr const char* kPlay = "Main";
inline constexpr const char* kCharacters = "Karakter";
inline constexpr const char* kSettings = "Pengaturan";
inline constexpr const char* kAbout = "Tentang";
inline constexpr const char* kQuit = "Keluar";
// The best run kept, shown once there is one (by whoever can play replays).
inline constexpr const char* kBestRun = "Lari terbaik";
inline constexpr const char* kQuitQuestion = "Keluar dari permainan?";
inline constexpr const char* kCancel = "Batal";
inline constexpr const char* kExit = "Keluar";
// The title of the character panel; kChosen is the button that closes it.
inline constexpr const char* kChoose = "Pilih Barong";
inline constexpr const char* kChosen = "Pilih";

inline constexpr const char* kMaster = "Volume utama";
inline constexpr const char* kMusic = "Musik";
inline constexpr const char* kEffects = "Efek suara";
inline constexpr const char* kResetMusic = "Suara penuh";
inline constexpr const char* kDeleteData = "Hapus data";
inline constexpr const char* kClose = "Tutup";

inline constexpr const char* kTapToNext = "Ketuk untuk lanjut";
inline constexpr const char* kToGamePlay = "Mulai bermain";
inline constexpr const char* kHome = "Beranda";

// Names the carousel's first entry and is also the label's starting text, so the two agree before
// the first update.
inline constexpr const char* kBarongBangkung = "Barong Bangkung";
inline constexpr const char* kBarongKet = "Barong Ket";

// The roll: what the game is and what it is made with, one entry a line.
inline constexpr const char* kCredits[] = {
    "Barong: Galungan Run",
    "",
    "Sebuah permainan lari tanpa akhir",
    "di sebuah desa di pulau Bali",
    "pada hari raya Galungan",
    "",
    "Dibuat dengan",
    "C++20",
    "SDL2 dan OpenGL ES 3",
    "nlohmann/json dan CLI11",
    "stb_image_write",
    "Huruf DejaVu Sans",
    "",
    "Diuji dengan GoogleTest",
    "dan Google Benchmark",
    "",
    "Setiap bentuk, warna dan suara",
    "dibuat dengan kode",
    "",
    "Musik: gamelan sintetis",
    "dengan laras pelog",
    "",
    "Terima kasih telah bermain",
    "Selamat Hari Raya Galungan!",
};

}  // namespace content::menu_texts
