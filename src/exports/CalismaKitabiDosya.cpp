// Reading templates and saving workbooks.
#include <QObject>

#include "exports/CalismaKitabi.h"

bool TCalismaKitabi::SablonAc(const QString &yol, QString &hata, bool *eksik) {
    YeniKitap();
    if (eksik) *eksik = true;
    hata = QObject::tr("Şablon okunamadı: %1").arg(yol);
    return false;
}

bool TCalismaKitabi::Kaydet(const QString &yol, QString &hata) const {
    hata = QObject::tr("Çalışma kitabı yazılamadı: %1").arg(yol);
    return false;
}

QByteArray TCalismaKitabi::SekmeliMetin() const { return {}; }

bool TCalismaKitabi::SekmeliMetinKaydet(const QString &yol, QString &hata) const {
    hata = QObject::tr("Metin dosyası yazılamadı: %1").arg(yol);
    return false;
}
