#include "reports/YilToplamlari.h"

#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "components/Yuvarlama.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

namespace {
// Sums of a few rows still carry the residue of base 2; the totals are kuruş.
}  // namespace

QList<TAyToplami> YilToplamlari(TEdbDatabase &db, int islemTipi) {
    QList<TAyToplami> aylar;
    for (int ay = 1; ay <= 12; ++ay) aylar.append(TAyToplami{ay});
    QString sql = QStringLiteral(
                      "SELECT IslemAyi, HakToplami, NetOdenen, GelirVergisi, DamgaVergisi, SigKesSahis, "
                      "IssizKesSahis, SigKesDevlet, IssizKesDevlet, PerSayisi FROM %1")
                      .arg(Q(TableName(Tbl::NakitTop)));
    QVariantList binds;
    if (islemTipi >= 0) {
        sql += QStringLiteral(" WHERE IslemTipi = ?");
        binds << islemTipi;
    }
    sql += QStringLiteral(" ORDER BY IslemAyi, IslemTipi");
    QSqlQuery q = db.Exec(sql, binds);
    while (NextChecked(q, QStringLiteral("Nakit toplamları"))) {
        const int ay = q.value(0).toInt();
        if (ay < 1 || ay > 12) continue;
        TAyToplami &t = aylar[ay - 1];
        t.Brut += q.value(1).toDouble();
        t.Net += q.value(2).toDouble();
        t.GelirVergisi += q.value(3).toDouble();
        t.DamgaVergisi += q.value(4).toDouble();
        t.PrimSahis += q.value(5).toDouble() + q.value(6).toDouble();
        t.PrimIsveren += q.value(7).toDouble() + q.value(8).toDouble();
        t.Kisi = std::max(t.Kisi, q.value(9).toInt());
    }
    for (TAyToplami &t : aylar) {
        for (double *x : {&t.Brut, &t.Net, &t.GelirVergisi, &t.DamgaVergisi, &t.PrimSahis, &t.PrimIsveren})
            *x = KurusaYuvarla(*x);
    }
    return aylar;
}

QStringList YilToplamlariBasliklari() {
    return {QStringLiteral("Brüt"),          QStringLiteral("Net"),          QStringLiteral("Gelir Vergisi"),
            QStringLiteral("Damga Vergisi"), QStringLiteral("Prim (Şahıs)"), QStringLiteral("Prim (İşveren)"),
            QStringLiteral("Kişi Sayısı")};
}

QString YilToplamlariCsv(const QList<TAyToplami> &toplamlar) {
    QString s = QStringLiteral("Ay;") + YilToplamlariBasliklari().join(QLatin1Char(';')) + QLatin1Char('\n');
    for (const TAyToplami &t : toplamlar) {
        QStringList satir{QString::number(t.Ay)};
        for (double x : {t.Brut, t.Net, t.GelirVergisi, t.DamgaVergisi, t.PrimSahis, t.PrimIsveren})
            satir << QString::number(x, 'f', 2);
        satir << QString::number(t.Kisi);
        s += satir.join(QLatin1Char(';')) + QLatin1Char('\n');
    }
    return s;
}
