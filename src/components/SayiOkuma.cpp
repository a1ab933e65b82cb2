#include "components/SayiOkuma.h"

#include <QRegularExpression>

TOkunanSayi YazilanSayi(const QString &metin, int enCokOndalik) {
    TOkunanSayi s;
    const QString t = metin.trimmed();
    if (t.isEmpty()) {
        s.Gecerli = s.Bos = true;
        return s;
    }
    static const QRegularExpression duz(QStringLiteral("^([+-]?)(\\d+)(?:,(\\d*))?$"));
    static const QRegularExpression gruplu(QStringLiteral("^([+-]?)([1-9]\\d{0,2}(?:\\.\\d{3})+)(?:,(\\d*))?$"));
    static const QRegularExpression noktali(QStringLiteral("^[+-]?\\d*\\.\\d+$"));
    QRegularExpressionMatch m = duz.match(t);
    if (!m.hasMatch()) m = gruplu.match(t);
    if (!m.hasMatch()) {
        if (noktali.match(t).hasMatch())
            s.Hata = QStringLiteral(
                         "\"%1\" okunamadı: ondalık ayırıcı virgüldür (\"%2\"); nokta yalnızca "
                         "binlikleri ayırır (\"1.234,56\").")
                         .arg(t, QString(t).replace(u'.', u','));
        else
            s.Hata = QStringLiteral("\"%1\" bir sayı değil.").arg(t);
        return s;
    }
    QString kesir = m.captured(3);
    while (kesir.endsWith(u'0')) kesir.chop(1);
    if (kesir.size() > enCokOndalik) {
        s.Hata = enCokOndalik == 2
                     ? QStringLiteral("\"%1\" kuruştan küçük basamak içeriyor: tutarlar en çok iki ondalıkla yazılır.")
                           .arg(t)
                     : QStringLiteral("\"%1\" en çok %2 ondalıkla yazılır.").arg(t).arg(enCokOndalik);
        return s;
    }
    const QString tam = m.captured(2).remove(u'.');
    bool ok = false;
    const double d = (m.captured(1) + tam + (kesir.isEmpty() ? QString() : u'.' + kesir)).toDouble(&ok);
    if (!ok || tam.size() > 15) {
        s.Hata = QStringLiteral("\"%1\" çok büyük.").arg(t);
        return s;
    }
    s.Gecerli = true;
    s.Deger = d;
    return s;
}
