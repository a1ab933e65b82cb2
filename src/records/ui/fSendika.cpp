/*
 * Builds the union page by handing the shared institution form the union kind, the default union
 * records and its labels: the title, record number, name fields, search hint, delete confirmation,
 * default-records button and the two button object names.
 */
#include "records/ui/fSendika.h"

TSendika::TSendika(TEdbModule &module, const QString &prgDataDir, int islemAyi, QWidget *parent)
    : TKurumBilgileri(module, prgDataDir, islemAyi, KurumTurleri::Sendika(), VarsayilanTurleri::Sendikalar(),
                      TKurumEtiketleri{QStringLiteral("Sendika Bilgileri"), QStringLiteral("Sendika Kayıt No"),
                                       QStringLiteral("Sendikanın Adı"), QStringLiteral("Sendikanın Adı"),
                                       QStringLiteral("Sendika Adı ile arama (F3)"),
                                       QStringLiteral("Bu sendika kaydı silinecek!\nOnaylıyor musunuz?"),
                                       QStringLiteral("Varsayılan Kayıtları Düzenle"),
                                       QStringLiteral("BtnDefSendikalar"), QStringLiteral("Guncelle")},
                      parent) {}
