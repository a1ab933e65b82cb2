#pragma once
// A band's text is filled with a cap on what it may become: a section over
// every row in a large template would fill the memory before the page is laid
// out.
#include <QString>
#include <kainjow/mustache.hpp>
#include <string>

constexpr size_t kEnBuyukBantMetni = 2 * 1024 * 1024;  // bytes of one filled band

struct TBantAsimi {};

// Throws TBantAsimi as soon as the text grows beyond the cap.
inline std::string SinirliDoldur(kainjow::mustache::mustache &m, const kainjow::mustache::data &d) {
    std::string sonuc;
    m.render(d, [&sonuc](const std::string &parca) {
        sonuc += parca;
        if (sonuc.size() > kEnBuyukBantMetni) throw TBantAsimi{};
    });
    return sonuc;
}

inline QString BantAsimiMetni() {
    return QStringLiteral(
               "Rapor yapılamadı: şablonun bir bandı %1 KB'tan uzun metin üretiyor; şablonun bölümleri "
               "düzeltilmeli.")
        .arg(kEnBuyukBantMetni / 1024);
}
