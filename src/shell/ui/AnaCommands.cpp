/*
 * Links the main window's menu and toolbar commands to windows and reports. TCommandTable holds
 * the fixed menu and toolbar definitions and a table of handlers keyed by command name.
 * AnaCommands builds that table once and registers the handlers. Most handlers do not open windows
 * directly: they call through the replaceable ShellHooks functions. A typical report runs a
 * selection window, then ShowReport, then TListeler::IslemCalistir, then a preview. The open
 * engine module, the Globals values and the shared ListeSinirlari selection are read when a
 * command runs, not when it is registered. That shared selection is written by the payroll run and
 * later read by the reports and windows that take no selection of their own.
 */
#include "shell/ui/AnaCommands.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

#include "components/Globals.h"
#include "engine/ui/fHesaplaForm.h"
#include "exports/ui/fOdentiListesi.h"
#include "params/ParamSet.h"
#include "params/ui/fParam.h"
#include "records/ListeSorLogic.h"
#include "records/ui/fAileGirisi.h"
#include "records/ui/fBesBilgileri.h"
#include "records/ui/fHakimKes.h"
#include "records/ui/fHesapGoster.h"
#include "records/ui/fSendika.h"
#include "reports/Listeler.h"
#include "reports/ui/RaporOnizleme.h"
#include "reports/ui/RaporTasarim.h"
#include "reports/ui/fBildirimler.h"
#include "reports/ui/fBilgiListesi.h"
#include "reports/ui/fListeler.h"
#include "reports/ui/fNakit.h"
#include "shell/ProgramSettings.h"
#include "shell/ui/AnaForm.h"
#include "shell/ui/BildirgeKomutlari.h"
#include "shell/ui/CalismaGunluguPenceresi.h"
#include "shell/ui/DenetimKomutlari.h"
#include "shell/ui/KayitSirasiPenceresi.h"
#include "shell/ui/PersonelPenceresi.h"
#include "shell/ui/PusulaKomutu.h"
#include "shell/ui/SecimPenceresi.h"
#include "shell/ui/ShellHooks.h"
#include "shell/ui/UserPassDialog.h"
#include "shell/ui/YilSonuPenceresi.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

namespace {
// The catalogue with the program's own settings and the stored selection.
TListelerAyarlari ListeAyarlari() {
    // Built anew on each call, so every report sees the parameter set and ListeSinirlari as they
    // are at that moment.
    return ProgramListeAyarlari(&ParamSetGetir(), ListeSinirlari, ProgramSettings.AllReports);
}

// A window of the year's data needs an open year; false (and said) without one.
bool YilAcik(QWidget *parent) {
    // With no engine module at all this returns false without a message, since there is nothing to
    // warn about.
    if (!EdbModule) return false;
    // An empty database name on the year directory means no institution and date have been chosen
    // yet.
    if (!EdbModule->DBYearDir.DatabaseName().isEmpty()) return true;
    QMessageBox::warning(parent, QStringLiteral("Dikkat"), QStringLiteral("Önce kurum ve tarih seçilmelidir."));
    return false;
}

// The selection window's choice handed to a report.
void SecimiVer(TListeler &l, const TListeSinirlari &s) {
    // Passes the record-number bounds and the four type choices in the order Set_Values takes
    // them.
    l.Set_Values(s.IlkKayitNo, s.SonKayitNo, s.IslemTipi, s.ListeTipi, s.KadroTipi, s.SigortaTipi);
}

// What a report operation that prepared nothing says to the clerk.
void RaporHatasi(QWidget *parent, const TListeler &l) {
    // Reddedildi marks a template file the report could not use, which is told as information. Any
    // other failure shows the report's own Hata text as a warning.
    if (l.Reddedildi)
        QMessageBox::information(parent, QStringLiteral("Tamam"), QStringLiteral("Uygun olmayan rapor dosyası"));
    else
        QMessageBox::warning(parent, QStringLiteral("Dikkat"), l.Hata);
}

// The current row of a data set, column by column.
QVariantMap GecerliSatir(const TEdbDataset &ds) {
    // Keys are the definition's column names and values come from the current row; a data set with
    // no columns gives an empty map.
    QVariantMap m;
    for (const QString &c : ds.Definition().ColumnNames()) m.insert(c, ds.Value(c));
    return m;
}

// The referral form of the family window's current row: preview, or the
// designer on its template.
void ViziteKagidiGoster(TAileGirisi &w, const QString &sablon, bool tasarim) {
    // Returns silently without an engine module; the family window cannot be open without one
    // anyway.
    if (!EdbModule) return;
    TListeler l(*EdbModule, ListeAyarlari());
    // The form is filled from the current rows of the window's person and family data sets, read
    // at the moment of printing.
    if (!l.Set_ViziteKagidi(sablon, GecerliSatir(w.Logic().Kisiler()), GecerliSatir(w.Logic().Aile()))) {
        RaporHatasi(&w, l);
        return;
    }
    if (tasarim) {
        // RaporTasarla takes the template by non-const reference, so it gets a copy and l.Sablon
        // stays as prepared.
        TRaporSablonu kopya = l.Sablon;
        RaporTasarla(&w, l.SablonYolu, kopya, l.Veri);
    } else {
        RaporOnizle(&w, l.Sablon, l.Veri, l.RaporAdi);
    }
}

// "Banka Listeleri" with the selection's values; its payment lists go
// through the catalogue with the window's lower heading.
void OdentiListesiGoster(QWidget *parent, const TListeSinirlari &secim) {
    if (!YilAcik(parent)) return;
    TOdentiAyarlari a;
    a.PrgDataDir = Globals::PrgDataDir;
    // The date part of the processing timestamp becomes the payment list's date.
    a.IslemTarihi = Globals::IslemTarihi.date();
    a.OzelKesSec = ParamSetGetir().Liste(QStringLiteral("OzelKesSec"));
    a.Secim = secim;
    TOdentiListesi w(*EdbModule, a, parent);
    w.DosyaAc = ShellHooks::OpenFile;
    // The selection is captured by value, so every list made from this window uses the choice made
    // before it opened. Each call builds a fresh TListeler, so one list's heading or error does
    // not carry into the next.
    w.RaporGoster = [secim](QWidget *p, const QString &islem, const QString &altBaslik) {
        TListeler l(*EdbModule, ListeAyarlari());
        SecimiVer(l, secim);
        l.AltBaslik = altBaslik;
        // The wait cursor covers only the preparation and is restored before any message or
        // preview appears.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool hazir = l.IslemCalistir(islem);
        QApplication::restoreOverrideCursor();
        if (!hazir) {
            RaporHatasi(p, l);
            return;
        }
        RaporOnizle(p, l.Sablon, l.Veri, l.RaporAdi);
    };
    // Modal; the lists are shown from inside this call through RaporGoster.
    w.exec();
}
}  // namespace

// The stored selection shared across the program. The payroll run writes into it, and
// ListeAyarlari, Hesap Göster and Nakit read it.
TListeSinirlari ListeSinirlari;

namespace ShellHooks {
// The second argument is ignored; only the parent is passed on.
std::function<bool(QWidget *, const QString &)> CheckUserPassword = [](QWidget *parent, const QString &) {
    // The checker names the same file: ProgDir + ProgName + ".pwd".
    return ::CheckUserPassword(parent);
};
// Left empty; like any empty std::function it throws std::bad_function_call if called, so callers
// must test it first.
std::function<void(QWidget *)> FillTableCheckList;
// The parameter set lives for the whole run; its window is made on first use.
std::function<void(QWidget *)> CreateParameterWindow = [](QWidget *) { ParamSetGetir(); };
std::function<void(QWidget *)> ShowParameterWindow = [](QWidget *parent) { ShowParamWindow(parent); };
std::function<void(QWidget *)> ChangeUserPassword = [](QWidget *parent) { ShowUserPassDialog(parent); };
// A cancelled selection comes back as an empty optional, and every caller here stops on that.
std::function<std::optional<TListeSinirlari>(QWidget *, TSecimBaslangici)> ShowSelection = SecimPenceresiGoster;
std::function<void(QWidget *)> ShowPersonnel = PersonelPenceresiGoster;
// Without a selection SecimiVer is skipped, and the report keeps the selection it took from
// ListeSinirlari through ListeAyarlari.
std::function<void(QWidget *, const QString &, const std::optional<TListeSinirlari> &)> ShowReport =
    [](QWidget *parent, const QString &operation, const std::optional<TListeSinirlari> &secim) {
        if (!YilAcik(parent)) return;
        TListeler l(*EdbModule, ListeAyarlari());
        if (secim) SecimiVer(l, *secim);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool hazir = l.IslemCalistir(operation);
        QApplication::restoreOverrideCursor();
        if (!hazir) {
            RaporHatasi(parent, l);
            return;
        }
        RaporOnizle(parent, l.Sablon, l.Veri, l.RaporAdi);
    };
std::function<void(QWidget *, const QString &, const TListeSinirlari &)> ShowWithSelection =
    [](QWidget *parent, const QString &command, const TListeSinirlari &secim) {
        // BildirgeKomutu is tried first and returns true when it took the command. Only then is
        // the bank list considered, and any other name does nothing.
        if (BildirgeKomutu(parent, command, secim)) return;
        if (command == QLatin1String("BankaOdemeListesi1")) OdentiListesiGoster(parent, secim);
    };
std::function<bool(QWidget *, const TListeSinirlari &)> RunCalculation = [](QWidget *parent,
                                                                            const TListeSinirlari &secim) {
    // The run's selection is made current in the shared ListeSinirlari before the check and the
    // run. The monthly payroll shown after a successful run reads it from there.
    HesapSeciminiGecerliYap(ListeSinirlari, secim);
    // A permanent run is checked first; the clerk may stop it there.
    if (secim.ListeTipi == ListeTipiKalici && !HesapOncesiDenetim(parent, secim)) return false;
    // The result decides whether BordroHesaplama1 goes on to show the payroll; false stops it.
    return HesaplaPencereyle(parent, *EdbModule, ParamSetGetir().Ayarlar(), Globals::IslemTarihi.date(), secim);
};
std::function<void(QWidget *, const QString &)> ShowRecordWindow = [](QWidget *parent, const QString &command) {
    if (!EdbModule) return;
    // Stays null when the command needs an open year and none is open, or when the name is not one
    // of the four below. Then nothing is shown.
    std::unique_ptr<QDialog> w;
    // Union and BES institution data are shown without an open year, before the year check below.
    if (command == QLatin1String("SendikaBilgileri1"))
        w = std::make_unique<TSendika>(*EdbModule, Globals::PrgDataDir, Globals::IslemAyi, parent);
    else if (command == QLatin1String("BESKurumBilgileri1"))
        w = std::make_unique<TBesBilgileri>(*EdbModule, Globals::PrgDataDir, Globals::IslemAyi, parent);
    else if (EdbModule->DBYearDir.DatabaseName().isEmpty())
        QMessageBox::warning(parent, QStringLiteral("Dikkat"), QStringLiteral("Önce kurum ve tarih seçilmelidir."));
    else if (command == QLatin1String("IcraNafakaGirisi1"))
        w = std::make_unique<THakimKes>(EdbModule->DBYearDir, ParamSetGetir().Ayarlar(),
                                        ParamSetGetir().Ayarlar().KurumunAdi, PersonelUnvanlari(), parent);
    else if (command == QLatin1String("AileKaydiHastaSevk1")) {
        // The last argument names the previous year's data, for example DataName\2024 when the
        // processing date falls in 2025.
        auto aile = std::make_unique<TAileGirisi>(
            EdbModule->DBYearDir, Globals::IslemTarihi.date(), EdbModule,
            Globals::DataName + QStringLiteral("\\") + QString::number(Globals::IslemTarihi.date().year() - 1), parent);
        // The family window's print action comes back to ViziteKagidiGoster with the template name
        // and the preview/designer choice.
        aile->OnYazdir = ViziteKagidiGoster;
        w = std::move(aile);
    }
    if (w) w->exec();
};
std::function<void(const QString &)> OpenFile = [](const QString &file) {
    // openUrl returns false when the desktop could not hand the file to a program, and only then
    // is the clerk told.
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(file))) return;
    // Without a program for the file type the desktop refuses quietly.
    QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Dikkat"),
                         QStringLiteral("Dosya açılamadı:\n%1\n\nBu tür dosyaları açan bir program (ör. web "
                                        "tarayıcısı) kurulu ve varsayılan olarak seçili olmalıdır. Dosyayı elle de "
                                        "açabilirsiniz.")
                             .arg(QDir::toNativeSeparators(file)));
};
}  // namespace ShellHooks

QString TCommandTable::MenuCaption(TAnaMenu menu) {
    // Captions shown for the five menus.
    switch (menu) {
    case TAnaMenu::Genel: return QStringLiteral("Genel");
    case TAnaMenu::Kayitlar: return QStringLiteral("Kayıtlar");
    case TAnaMenu::Hesaplama: return QStringLiteral("Hesaplama");
    case TAnaMenu::Listeler: return QStringLiteral("Listeler");
    case TAnaMenu::Digerleri: return QStringLiteral("Diğerleri");
    }
    // Reached only for a value outside the listed enumerators, which gives an empty caption.
    return QString();
}

const QList<TCommandDef> &TCommandTable::Definitions() {
    using M = TAnaMenu;
    // Built once on first call and kept for the whole run, so pointers returned by Find stay
    // valid. The first string is the key that Register, Run and Find use; the second is the
    // caption shown.
    static const QList<TCommandDef> defs = {
        {QStringLiteral("TarihKurumDegistir1"), QStringLiteral("Tarih / Kurum Değiştir"), M::Genel},
        {QStringLiteral("Parametreler1"), QStringLiteral("Parametreler"), M::Genel},
        {QStringLiteral("YilSonuIslemleri1"), QStringLiteral("Yıl Sonu İşlemleri"), M::Genel},
        {QStringLiteral("DosyalarinBakimi1"), QStringLiteral("Dosyaların Bakımı"), M::Genel},
        {QStringLiteral("KullaniciSifresi1"), QStringLiteral("Kullanıcı Şifresi"), M::Genel},
        {QStringLiteral("ProgramdanCikis1"), QStringLiteral("Programdan Çıkış"), M::Genel},

        {QStringLiteral("PersonelBilgileri1"), QStringLiteral("Personel Bilgileri"), M::Kayitlar},
        {QStringLiteral("AileKaydiHastaSevk1"), QStringLiteral("Aile Kaydı / Hasta Sevk"), M::Kayitlar},
        {QStringLiteral("SendikaBilgileri1"), QStringLiteral("Sendika Bilgileri"), M::Kayitlar},
        {QStringLiteral("BESKurumBilgileri1"), QStringLiteral("BES Kurum Bilgileri"), M::Kayitlar},
        {QStringLiteral("IcraNafakaGirisi1"), QStringLiteral("İcra / Nafaka Girişi"), M::Kayitlar},
        {QStringLiteral("IcraNafakaBilgileri1"), QStringLiteral("İcra / Nafaka Bilgi Listesi"), M::Kayitlar},
        {QStringLiteral("GenelBilgiListesi1"), QStringLiteral("Genel Bilgi Listesi"), M::Kayitlar},
        {QStringLiteral("KayitNoDegistirme"), QStringLiteral("Kayıt Sırası Değiştirme"), M::Kayitlar},
        {QStringLiteral("DataDisaAktar"), QStringLiteral("Data Dışa Aktar"), M::Kayitlar},
        {QStringLiteral("DataIceAktar"), QStringLiteral("Data İçe Aktar"), M::Kayitlar},

        {QStringLiteral("BordroHesaplama1"), QStringLiteral("Bordro Hesaplama"), M::Hesaplama},
        {QStringLiteral("HesapGosterDuzelt1"), QStringLiteral("Hesap Göster / Düzelt"), M::Hesaplama},
        {QStringLiteral("HesapOncesiDenetim1"), QStringLiteral("Hesaplama Öncesi Denetim"), M::Hesaplama},
        {QStringLiteral("AylikKarsilastirma1"), QStringLiteral("Aylık Karşılaştırma"), M::Hesaplama},
        {QStringLiteral("YilGrafikleri1"), QStringLiteral("Yıl Grafikleri"), M::Hesaplama},
        {QStringLiteral("CalismaGunlugu1"), QStringLiteral("Çalışma Günlüğü"), M::Hesaplama},
        {QStringLiteral("SonHesaplamayiGeriAl1"), QStringLiteral("Son Hesaplamayı Geri Al"), M::Hesaplama},

        {QStringLiteral("BordroDokumu1"), QStringLiteral("Bordro Dökümü"), M::Listeler},
        {QStringLiteral("VergiIadesiDokumu1"), QStringLiteral("Vergi İadesi Dökümü"), M::Listeler},
        {QStringLiteral("UcretPusulasi1"), QStringLiteral("Ücret Pusulası"), M::Listeler},
        {QStringLiteral("BankaOdemeListesi1"), QStringLiteral("Banka Ödeme Listesi"), M::Listeler},
        {QStringLiteral("NakitCizelgesi1"), QStringLiteral("Nakit Çizelgesi"), M::Listeler},
        {QStringLiteral("AylikSigortaBildirgesi1"), QStringLiteral("Aylık Sigorta Bildirgesi"), M::Listeler},
        {QStringLiteral("SendikaAidatlariListesi1"), QStringLiteral("Sendika Aidatları Listesi"), M::Listeler},
        {QStringLiteral("BesPrimleriListesi1"), QStringLiteral("BES Primleri Listesi"), M::Listeler},
        {QStringLiteral("BESUyelikBildirimi1"), QStringLiteral("BES Üyelik Bildirimi"), M::Listeler},
        {QStringLiteral("IcraNafakaKesListesi1"), QStringLiteral("İcra / Nafaka Kesinti Listesi"), M::Listeler},
        {QStringLiteral("KesintilerListesi1"), QStringLiteral("Ödemeler/Kesintiler Listesi"), M::Listeler},
        {QStringLiteral("YuksekSigMatrahlariListesi1"), QStringLiteral("Yüksek Sig.Matrahları Listesi"), M::Listeler},
        {QStringLiteral("PersonelBildirimi1"), QStringLiteral("Personel Bildirimi"), M::Listeler},
        {QStringLiteral("FormDuzenleme1"), QStringLiteral("Çıktı Formu Düzenleme"), M::Listeler},

        {QStringLiteral("UcretBordrosuOrnegi1"), QStringLiteral("Ücret Bordrosu Örneği"), M::Digerleri},
        {QStringLiteral("BordroIcmali1"), QStringLiteral("Ücret Bordrosu İcmali"), M::Digerleri},
        {QStringLiteral("UcretDefteri1"), QStringLiteral("Ücret Defteri (Yıllık)"), M::Digerleri},
        {QStringLiteral("UcretTahDisketi1"), QStringLiteral("Ücret Tahakkuk Disketi"), M::Digerleri},
        {QStringLiteral("UcretTahCizelgesi1"), QStringLiteral("Ücret Tahakkuk Çizelgesi (1)"), M::Digerleri},
        {QStringLiteral("UcretTahCizelgesi2"), QStringLiteral("Ücret Tahakkuk Çizelgesi (2)"), M::Digerleri},
        {QStringLiteral("UcretPuantajDosyasi"), QStringLiteral("Ücret Puantaj Dosyası (KBS)"), M::Digerleri},
    };
    return defs;
}

const QList<TToolButtonDef> &TCommandTable::ToolButtons() {
    // Each entry names the button and the command it runs. Buttons for commands in Definitions
    // leave the caption empty, while the four Btn entries name themselves as the command and carry
    // their own caption.
    static const QList<TToolButtonDef> buttons = {
        {QStringLiteral("ToolButton1"), QStringLiteral("ProgramdanCikis1"), QString(), false},
        {QStringLiteral("ToolButton3"), QStringLiteral("TarihKurumDegistir1"), QString(), true},
        {QStringLiteral("ToolButton4"), QStringLiteral("Parametreler1"), QString(), false},
        {QStringLiteral("ToolButton5"), QStringLiteral("PersonelBilgileri1"), QString(), true},
        {QStringLiteral("ToolButton7"), QStringLiteral("BordroHesaplama1"), QString(), false},
        {QStringLiteral("ToolButton15"), QStringLiteral("HesapGosterDuzelt1"), QString(), false},
        {QStringLiteral("ToolButton8"), QStringLiteral("BordroDokumu1"), QString(), true},
        {QStringLiteral("ToolButton9"), QStringLiteral("BankaOdemeListesi1"), QString(), false},
        {QStringLiteral("ToolButton10"), QStringLiteral("NakitCizelgesi1"), QString(), false},
        {QStringLiteral("ToolButton12"), QStringLiteral("UcretTahCizelgesi1"), QString(), false},
        {QStringLiteral("ToolButton11"), QStringLiteral("PersonelBildirimi1"), QString(), false},
        {QStringLiteral("BtnDbSettings"), QStringLiteral("BtnDbSettings"), QStringLiteral("Veritabanı Ayarı"), true},
        {QStringLiteral("ToolButton14"), QStringLiteral("DosyalarinBakimi1"), QString(), false},
        {QStringLiteral("BtnDatabaseDelete"), QStringLiteral("BtnDatabaseDelete"), QStringLiteral("Veritabanı Sil"),
         false},
        {QStringLiteral("BtnKilavuzGoster"), QStringLiteral("BtnKilavuzGoster"), QStringLiteral("Kılavuz Göster"),
         true},
        {QStringLiteral("BtnHakkinda"), QStringLiteral("BtnHakkinda"), QStringLiteral("Program hakkında"), false},
    };
    return buttons;
}

const TCommandDef *TCommandTable::Find(const QString &name) {
    // Linear search over the static list; an unknown name gives nullptr.
    for (const TCommandDef &d : Definitions())
        if (d.Name == name) return &d;
    return nullptr;
}

void TCommandTable::Register(const QString &name, std::function<void()> handler) {
    // Inserting an already registered name replaces its earlier handler.
    m_handlers.insert(name, std::move(handler));
}

// True even for a name registered with an empty function, which Run still refuses.
bool TCommandTable::HasHandler(const QString &name) const { return m_handlers.contains(name); }

bool TCommandTable::Run(const QString &name) const {
    const auto it = m_handlers.constFind(name);
    // Returns false both for an unknown name and for an empty handler, so callers can tell that
    // nothing ran.
    if (it == m_handlers.constEnd() || !*it) return false;
    (*it)();
    return true;
}

QString TCommandTable::UcretTahCizelgesiOperation(int Hangisi) {
    // Only 2 selects the second chart; any other value, such as 1 or 0, gives the first.
    return Hangisi == 2 ? QStringLiteral("Set_UcrTahakkuk2") : QStringLiteral("Set_UcrTahakkuk1");
}

void TCommandTable::RegisterReportCommands() {
    // A selection window, then the report (unless the selection was cancelled).
    const auto selectThenReport = [this](const QString &name, const QString &op, bool skipIade) {
        // op and skipIade are copied into the stored handler, which outlives this helper lambda.
        Register(name, [op, skipIade] {
            // AnaForm and the hooks are read when the command runs, so they may be set after
            // registration.
            QWidget *parent = AnaForm;
            if (!ShellHooks::ShowSelection) return;
            const std::optional<TListeSinirlari> secim = ShellHooks::ShowSelection(parent, TSecimBaslangici::SonSecim);
            if (!secim) return;
            if (skipIade && secim->IslemTipi == IslemTipiIade) return;
            if (ShellHooks::ShowReport) ShellHooks::ShowReport(parent, op, secim);
        });
    };
    // For reports that need no selection window; they run on the stored selection.
    const auto reportOnly = [this](const QString &name, const QString &op) {
        Register(name, [op] {
            QWidget *parent = AnaForm;
            if (ShellHooks::ShowReport) ShellHooks::ShowReport(parent, op, std::nullopt);
        });
    };
    selectThenReport(QStringLiteral("IcraNafakaBilgileri1"), QStringLiteral("Set_IcraBilgileri"), false);
    selectThenReport(QStringLiteral("BordroDokumu1"), QStringLiteral("Set_UcretBordrosu"), true);
    selectThenReport(QStringLiteral("VergiIadesiDokumu1"), QStringLiteral("Set_IadeBordrosu"), false);
    selectThenReport(QStringLiteral("SendikaAidatlariListesi1"), QStringLiteral("Set_SenKes"), false);
    selectThenReport(QStringLiteral("BesPrimleriListesi1"), QStringLiteral("Set_BesKes"), false);
    selectThenReport(QStringLiteral("IcraNafakaKesListesi1"), QStringLiteral("Set_IcraKes"), false);
    selectThenReport(QStringLiteral("YuksekSigMatrahlariListesi1"), QStringLiteral("Set_YuksekMatrahlar"), false);
    selectThenReport(QStringLiteral("UcretBordrosuOrnegi1"), QStringLiteral("Set_BordroOrnegi"), false);
    selectThenReport(QStringLiteral("UcretTahCizelgesi1"), UcretTahCizelgesiOperation(1), false);
    selectThenReport(QStringLiteral("UcretTahCizelgesi2"), UcretTahCizelgesiOperation(2), false);
    // A selection window, then a window that takes the selection.
    const auto selectThenWindow = [this](const QString &name) {
        // The name is copied in because one handler body serves four commands and tells them apart
        // by it.
        Register(name, [name] {
            if (!ShellHooks::ShowSelection) return;
            const std::optional<TListeSinirlari> secim = ShellHooks::ShowSelection(AnaForm, TSecimBaslangici::SonSecim);
            // Until the command's own window exists the selection is all it does.
            if (!secim || !ShellHooks::ShowWithSelection) return;
            // Only the BES membership declaration writes a file, and only its name is checked
            // afterwards.
            const bool producesFile = name == QStringLiteral("BESUyelikBildirimi1");
            // Cleared first so that a file name left over from an earlier command is not opened
            // again.
            if (producesFile) Globals::SonDosyaAdi.clear();
            ShellHooks::ShowWithSelection(AnaForm, name, *secim);
            // The file is opened only if the window set a new name, meaning it actually wrote one.
            if (producesFile && !Globals::SonDosyaAdi.isEmpty() && ShellHooks::OpenFile)
                ShellHooks::OpenFile(Globals::SonDosyaAdi);
        });
    };
    selectThenWindow(QStringLiteral("BankaOdemeListesi1"));
    selectThenWindow(QStringLiteral("BESUyelikBildirimi1"));
    selectThenWindow(QStringLiteral("UcretTahDisketi1"));
    selectThenWindow(QStringLiteral("UcretPuantajDosyasi"));

    // The payroll run: selection, calculation, then the monthly payroll
    // (the report takes the selection from ListeSinirlari).
    Register(QStringLiteral("BordroHesaplama1"), [] {
        // Without a selection window the run takes the stored selection.
        std::optional<TListeSinirlari> secim;
        if (ShellHooks::ShowSelection) {
            secim = ShellHooks::ShowSelection(AnaForm, TSecimBaslangici::BordroHesaplama);
        } else {
            secim = ListeSinirlari;
        }
        // A refund selection never starts a payroll run, just like a cancelled selection.
        if (!secim || secim->IslemTipi == IslemTipiIade) return;
        if (!ShellHooks::RunCalculation || !ShellHooks::RunCalculation(AnaForm, *secim)) return;
        // No selection is passed, so the payroll uses ListeSinirlari as RunCalculation just set
        // it.
        if (ShellHooks::ShowReport) ShellHooks::ShowReport(AnaForm, QStringLiteral("Set_UcretBordrosu"), std::nullopt);
    });

    // All four record windows go through one hook, which tells them apart by name and checks for
    // an open year.
    for (const QString &name : {QStringLiteral("SendikaBilgileri1"), QStringLiteral("BESKurumBilgileri1"),
                                QStringLiteral("IcraNafakaGirisi1"), QStringLiteral("AileKaydiHastaSevk1")})
        Register(name, [name] {
            if (ShellHooks::ShowRecordWindow) ShellHooks::ShowRecordWindow(AnaForm, name);
        });
    Register(QStringLiteral("AylikSigortaBildirgesi1"), [] { PrimBelgesiGoster(AnaForm); });
    Register(QStringLiteral("PersonelBilgileri1"), [] {
        if (ShellHooks::ShowPersonnel) ShellHooks::ShowPersonnel(AnaForm);
    });

    Register(QStringLiteral("YilSonuIslemleri1"), [] {
        // The processing date and the data name are read at click time, so a later institution or
        // date change is honoured.
        if (AnaForm && EdbModule) YilSonuIslemleri(AnaForm, *EdbModule, Globals::IslemTarihi.date(), Globals::DataName);
    });
    Register(QStringLiteral("HesapOncesiDenetim1"), [] { OnDenetimGoster(AnaForm); });
    Register(QStringLiteral("AylikKarsilastirma1"), [] { AyKarsilastirmaGoster(AnaForm); });
    Register(QStringLiteral("YilGrafikleri1"), [] { YilGrafikleriGoster(AnaForm); });
    Register(QStringLiteral("CalismaGunlugu1"), [] {
        if (YilAcik(AnaForm)) CalismaGunluguGoster(AnaForm, *EdbModule);
    });
    Register(QStringLiteral("SonHesaplamayiGeriAl1"), [] {
        if (YilAcik(AnaForm)) SonHesaplamayiGeriAl(AnaForm, *EdbModule);
    });
    Register(QStringLiteral("KayitNoDegistirme"), [] {
        // No open-year check here; only the module itself is required.
        if (AnaForm && EdbModule) KayitSirasiDegistir(AnaForm, *EdbModule);
    });

    Register(QStringLiteral("FormDuzenleme1"), [] {
        if (!YilAcik(AnaForm)) return;
        TListelerPenceresi w(
            *EdbModule, ListeAyarlari(), RaporOnizle,
            [](QWidget *parent, const QString &yol, const TRaporSablonu &sablon, const TRaporVerisi &veri) {
                // The designer may change its template, so it gets a copy and the list window's
                // own template is left alone.
                TRaporSablonu kopya = sablon;
                RaporTasarla(parent, yol, kopya, veri);
            },
            AnaForm);
        w.exec();
    });

    Register(QStringLiteral("PersonelBildirimi1"), [] {
        if (!YilAcik(AnaForm)) return;
        TBildirim w(*EdbModule, ListeAyarlari(), RaporOnizle, AnaForm);
        w.exec();
    });
    // The chooser, then the selection; the report gets the chosen column.
    Register(QStringLiteral("KesintilerListesi1"), [] {
        if (!YilAcik(AnaForm)) return;
        // The chooser offers the special deduction names from the parameter set's OzelKesSec list.
        // It must be accepted before any selection is asked.
        TKesListesi secici(KesListesi::OzelKesAdlari(ParamSetGetir().Liste(QStringLiteral("OzelKesSec"))), AnaForm);
        if (secici.exec() != QDialog::Accepted || !ShellHooks::ShowSelection) return;
        const std::optional<TListeSinirlari> secim = ShellHooks::ShowSelection(AnaForm, TSecimBaslangici::SonSecim);
        if (!secim) return;
        TListeler l(*EdbModule, ListeAyarlari());
        // The chosen column and list name must be set before RaporHazirlaGoster calls
        // Set_KesListesi, which reads them.
        l.FieldAdi = secici.FieldAdi;
        l.ListeAdi = secici.ListeAdi;
        SecimiVer(l, *secim);
        RaporHazirlaGoster(AnaForm, l, &TListeler::Set_KesListesi, RaporOnizle);
    });
    Register(QStringLiteral("GenelBilgiListesi1"), [] {
        if (!YilAcik(AnaForm)) return;
        TBilgiListesiPenceresi w(
            *EdbModule, ListeAyarlari(), RaporOnizle,
            [](QWidget *parent, const TRaporSablonu &sablon, const TRaporVerisi &veri, const QString &) {
                TRaporSablonu kopya = sablon;
                // The designer always works on the fixed BilgiListesi.vkr under the program data
                // folder; the path argument is ignored.
                RaporTasarla(parent, ListeAyarlari().PrgDataDir + QStringLiteral("BilgiListesi.vkr"), kopya, veri);
            },
            AnaForm);
        w.exec();
    });

    // The rows of the current selection's run, to check and correct.
    Register(QStringLiteral("HesapGosterDuzelt1"), [] {
        if (!YilAcik(AnaForm)) return;
        // No selection window: the run shown is the one of the stored ListeSinirlari, as the last
        // payroll run left it.
        THesapGoster w(*EdbModule, ParamSetGetir().Ayarlar(), Globals::IslemAyi, ListeSinirlari, AnaForm);
        w.exec();
    });
    Register(QStringLiteral("NakitCizelgesi1"), [] {
        if (!YilAcik(AnaForm)) return;
        TNakit w(*EdbModule, ParamSetGetir().Ayarlar(), Globals::IslemTarihi.date(), ListeSinirlari,
                 Globals::PrgDataDir, AnaForm);
        // Reports started from the cash chart run without a selection of their own, through
        // ShowReport.
        w.RaporGoster = [](QWidget *parent, const QString &op) {
            if (ShellHooks::ShowReport) ShellHooks::ShowReport(parent, op, std::nullopt);
        };
        w.exec();
    });

    // The payslips of a selection into one PDF, then opened.
    Register(QStringLiteral("UcretPusulasi1"), [] {
        if (!YilAcik(AnaForm) || !ShellHooks::ShowSelection) return;
        const std::optional<TListeSinirlari> secim = ShellHooks::ShowSelection(AnaForm, TSecimBaslangici::SonSecim);
        if (!secim || secim->IslemTipi == IslemTipiIade) return;
        // The save dialog is passed in so UcretPusulasiYazdir can ask for the PDF path. A
        // cancelled dialog gives an empty path.
        const auto sec = [](QWidget *p, const QString &oneri) {
            return QFileDialog::getSaveFileName(p, QStringLiteral("Ücret Pusulası"), oneri,
                                                QStringLiteral("PDF (*.pdf)"));
        };
        QString yol;
        // The file is opened only when printing reports success, and the path written to yol is
        // the one opened.
        if (UcretPusulasiYazdir(AnaForm, *EdbModule, *secim, sec, &yol) && ShellHooks::OpenFile)
            ShellHooks::OpenFile(yol);
    });

    // Summary and annual ledger run directly on the stored selection, with no selection window.
    reportOnly(QStringLiteral("BordroIcmali1"), QStringLiteral("Set_BordroIcmali"));
    reportOnly(QStringLiteral("UcretDefteri1"), QStringLiteral("Set_UcretDefteri"));
}

TCommandTable &AnaCommands() {
    // Created and filled on first use and never deleted, so the reference stays valid until the
    // process ends. Function-local static initialisation runs only once.
    static TCommandTable *table = [] {
        auto *t = new TCommandTable;
        t->RegisterReportCommands();
        return t;
    }();
    return *table;
}
