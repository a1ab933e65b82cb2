/*
 * Turns the velkora-cli command line into a TCliArgs, or throws CliUsageError. One pass sorts
 * words into plain words, four flags and value options; the first plain word becomes the command
 * and the rest become positionals. Each value option is then checked against the commands it
 * belongs to. master-password returns early with only the home. Every other command needs an
 * institution and a valid date, then gets its own positional and option checks, some handed to
 * ParsePayArgs, ParsePusulaArgs, DeclareArgs and CliDenetimArgumanlari.
 */
#include "cli/CliArgs.h"

#include <QMap>
#include <QSet>

#include "cli/CliBildirge.h"
#include "cli/CliDenetim.h"
#include "cli/CliOdeme.h"
#include "cli/CliPusula.h"

namespace {

// The first plain argument must be one of these names; any other is an unknown command.
const QStringList kCommands = {
    QStringLiteral("open"),          QStringLiteral("export"),        QStringLiteral("import"),
    QStringLiteral("params-import"), QStringLiteral("params-export"), QStringLiteral("settings"),
    QStringLiteral("select"),        QStringLiteral("calc"),          QStringLiteral("master-password"),
    QStringLiteral("year-end"),      QStringLiteral("renumber"),      QStringLiteral("defaults"),
    QStringLiteral("timesheet"),     QStringLiteral("report"),        QStringLiteral("cash"),
    QStringLiteral("pay"),           QStringLiteral("declare"),       QStringLiteral("check"),
    QStringLiteral("compare"),       QStringLiteral("year-totals"),   QStringLiteral("log"),
    QStringLiteral("undo"),          QStringLiteral("payslips")};

// Options that take a value, and the commands they belong to (empty: all).
const QMap<QString, QString> kValueOptions = {
    {QStringLiteral("home"), QString()},
    {QStringLiteral("institution"), QString()},
    {QStringLiteral("date"), QString()},
    {QStringLiteral("dir"), QStringLiteral("export")},
    {QStringLiteral("from"), QStringLiteral("import")},
    {QStringLiteral("kind"), QStringLiteral("select calc cash pay payslips")},
    {QStringLiteral("first"), QStringLiteral("select")},
    {QStringLiteral("last"), QStringLiteral("select")},
    {QStringLiteral("post"), QStringLiteral("select")},
    {QStringLiteral("insurance"), QStringLiteral("select")},
    {QStringLiteral("order"), QStringLiteral("select renumber")},
    {QStringLiteral("out"), QStringLiteral("report pay declare compare year-totals payslips")},
    {QStringLiteral("deductions"), QStringLiteral("pay")},
    {QStringLiteral("bank"), QStringLiteral("pay")},
    {QStringLiteral("leave-out"), QStringLiteral("pay")},
    {QStringLiteral("share"), QStringLiteral("compare")},
    {QStringLiteral("field"), QStringLiteral("report")},
    {QStringLiteral("title"), QStringLiteral("report")}};

// Parses a trimmed integer within lo..hi inclusive, e.g. --post 7 against 0..6 throws. The message
// quotes the text as given.
int number(const QString &option, const QString &text, int lo, int hi) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < lo || v > hi)
        throw CliUsageError(QStringLiteral("--%1 için geçersiz değer: \"%2\" (%3 ile %4 arası bir sayı olmalı)")
                                .arg(option, text)
                                .arg(lo)
                                .arg(hi));
    return v;
}

}  // namespace

QString CliUsage() {
    return QStringLiteral(
        "Kullanım: velkora-cli [--home KLASÖR] --institution KURUM --date GG.AA.YYYY [--create] KOMUT "
        "[ARGÜMANLAR]\n"
        "  --create                          kayıtlı ama dosyası kayıp ya da bozuk bir veritabanını\n"
        "                                    boş olarak yeniden oluşturur (bozuk dosya kenara alınır)\n"
        "\n"
        "Komutlar:\n"
        "  open                              kurumu ve tarihi seçer, veritabanlarını hazırlar\n"
        "  export TABLO... [--dir KLASÖR]    tabloları \"Data Dışa Aktar\" gibi dosyalara yazar\n"
        "  import TABLO... --from DOSYA      tabloları \"Data İçe Aktar\" gibi dosyalardan okur\n"
        "  params-import DOSYA               parametre dosyasını yılın parametreleri yapar\n"
        "  params-export DOSYA               yılın parametrelerini dosyaya yazar\n"
        "  settings                          hesap ayarlarını Ad=değer olarak yazar\n"
        "  select --kind K [--first N] [--last N] [--post P] [--insurance S] [--order I] [--trial]\n"
        "                                    yeni bir kişi listesi oluşturup kaydeder\n"
        "  calc [--trial] [--kind K]         kayıtlı seçimin (--trial: son deneme listesinin)\n"
        "                                    bordrosunu hesaplar; --kind türü değiştirir\n"
        "  year-end [--replace]              sonraki yılın veritabanını \"Yıl Sonu İşlemleri\" gibi\n"
        "                                    oluşturur (--date yılın son günü olmalı); sonraki yıl\n"
        "                                    varsa yalnızca --replace ile değiştirilir, eskisi\n"
        "                                    kenara alınır\n"
        "  renumber --order SIRA [--desc]    kişileri SIRA'ya göre 1, 2, 3 … diye yeniden\n"
        "                                    numaralar: KayitNo, AdiSoyadi, Soyadi, Kadrosu, Durumu\n"
        "  defaults import|export TÜR DOSYA  varsayılan kayıtları (TÜR: sendika, bes, nakit) dosyadan\n"
        "                                    doldurur (hepsi ya da hiçbiri) ya da dosyaya yazar\n"
        "  timesheet export DOSYA            işlem ayının puantajlarını (saati olan kişiler) dosyaya yazar\n"
        "  timesheet import DOSYA            puantajları dosyadan KimlikNo ile kişilere aktarır\n"
        "  report SATIR --out DOSYA [--field ALAN --title BAŞLIK]\n"
        "                                    rapor listesinin SATIR numaralı raporunu kayıtlı seçim\n"
        "                                    için yazar; biçim DOSYA'nın uzantısından: .pdf, .xlsx,\n"
        "                                    .csv, .html (--field: 21. satırın defter alanı)\n"
        "  cash [--trial] [--kind K]         kayıtlı seçimin ayının toplamlarını \"Nakit Bilgileri\" gibi\n"
        "                                    nakit kodlarına ve belge toplamlarına aktarır\n"
        "  pay --kind K[,K...] [--deductions N[,N...]] --bank BANKA --out DOSYA [--trial]\n"
        "      [--leave-out S.NO[,S.NO...]]\n"
        "                                    kayıtlı seçimin (--trial: son deneme listesinin) K türü\n"
        "                                    bordrolarından ödeme listesini (BankOde) oluşturur; N özel\n"
        "                                    kesintileri ayrılıp alıcılarına ödenir; sonra BANKA'nın\n"
        "                                    (DefBankalar.csv) dosyasını yazar. Hatalı hesap ya da\n"
        "                                    tutarlı satır varsa dosya yazılmaz ve kişiler listelenir;\n"
        "                                    --leave-out bu S.No'ları dosya dışında bırakır\n"
        "  payslips --kind K --out KLASÖR|DOSYA.pdf [--trial]\n"
        "                                    kayıtlı seçimin (--trial: son deneme listesinin) işlem ayı\n"
        "                                    K türü bordrosundan her kişiye ücret pusulası yazar: KLASÖR'e\n"
        "                                    kişi başına bir PDF (\"0012 Ad Soyad.pdf\") ya da tek PDF\n"
        "  declare TÜR --out DOSYA           kayıtlı seçimin bildirgesini yazar; TÜR: ebildirge,\n"
        "                                    ebildirge2, emuhtasar (ayrıca DOSYA.txt), bes vakif|ziraat,\n"
        "                                    accrual (ücret tahakkuk metni), timesheet (KBS puantajı);\n"
        "                                    hatalı kimlik, sicil ya da eksik gün nedeni varsa yazmaz\n"
        "  check                             kayıtlı seçimi hesaplamadan önce denetler; bulguları\n"
        "                                    yazar (bulgu varsa çıkış durumu 3)\n"
        "  compare --out DOSYA [--share P]   işlem ayının bordrosunu önceki ayla karşılaştırır; P\n"
        "                                    yüzdesinden çok değişenler işaretlenir (varsayılan 10)\n"
        "  year-totals [--out DOSYA]         yılın aylık toplamlarını CSV olarak (\";\" ayrılmış,\n"
        "                                    Windows-1254, ondalık virgül) dosyaya ya da çıktıya yazar\n"
        "  log                               yılın çalışma günlüğünü (hesaplamalar, aktarmalar, yıl\n"
        "                                    sonu, kayıt sırası, geri almalar) sekmeyle ayrılmış yazar\n"
        "  undo                              son kesin hesaplamayı geri alır (\"Son Hesaplamayı Geri\n"
        "                                    Al\"); ondan sonra başka bir değişiklik yapıldıysa reddeder\n"
        "\n"
        "velkora-cli [--home KLASÖR] master-password\n"
        "                                    yeni ana şifreyi standart girdiden alır (boş satır ana\n"
        "                                    şifreyi kaldırır); ana şifre varsa önce geçerli ana şifre,\n"
        "                                    yoksa ve kullanıcı varsa önce kullanıcı girişi okunur\n"
        "\n"
        "Şifre dosyasında kullanıcı varsa her komut kullanıcı adı ve şifre ister: VELKORA_USER ve\n"
        "VELKORA_PASSWORD ortam değişkenlerinden ya da standart girdinin ilk iki satırından.\n"
        "\n"
        "Bordro türü (K): 0 Iade, 1 Gunluk, 2 Aylik, 3 Fark, 4 Ucret, 5 Odenek, 6 EkOdeme\n"
        "Kadro türü (P): 0-5, 6 hepsi; sigorta türü (S): 0-2, 3 hepsi; sıralama (I): 0-3\n"
        "Tablolar: Param Sendika NakitKod NakitBil BankBil SskBil BesBil Person Defter Aileler\n"
        "          Cocuklar BankOde EkDers HafDers Matrah VergiIade IcraKes SenKes BesKes\n"
        "\n"
        "Çıkış durumu: 0 başarılı, 2 kullanım hatası, 1 diğer hatalar.\n");
}

// Numbers 0–6 are returned as given, and any other number gives -1. A name is lowercased and its
// Turkish letters folded to ASCII, and an optional "islemtipi" prefix is dropped. It is then
// matched against `names`, whose index is the kind: "IslemTipiGünlük" → "gunluk" → 1, and "Ödenek"
// → "odenek" → 5. No match gives -1.
int ParseIslemTipi(const QString &text) {
    static const char *const names[] = {"iade", "gunluk", "aylik", "fark", "ucret", "odenek", "ekodeme"};
    QString t = text.trimmed().toLower();
    bool ok = false;
    const int v = t.toInt(&ok);
    if (ok) return v >= 0 && v <= 6 ? v : -1;
    // Folding runs after lowercasing, so only the lowercase forms need mapping.
    t.replace(QChar(0x0131), QLatin1Char('i'))      // ı
        .replace(QChar(0x00FC), QLatin1Char('u'))   // ü
        .replace(QChar(0x00F6), QLatin1Char('o'))   // ö
        .replace(QChar(0x00E7), QLatin1Char('c'))   // ç
        .replace(QChar(0x015F), QLatin1Char('s'))   // ş
        .replace(QChar(0x011F), QLatin1Char('g'));  // ğ
    if (t.startsWith(QLatin1String("islemtipi"))) t = t.mid(9);
    for (int i = 0; i < 7; ++i)
        if (t == QLatin1String(names[i])) return i;
    return -1;
}

TCliArgs ParseCliArgs(const QStringList &args) {
    TCliArgs a;
    QMap<QString, QString> values;
    QSet<QString> flags;
    QStringList plain;
    for (int i = 0; i < args.size(); ++i) {
        const QString arg = args[i];
        // Help stops parsing at once. Options after it go unchecked, but an unknown option before
        // it has already thrown.
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            a.Help = true;
            return a;
        }
        // Any word without a leading "--" is plain, including single-dash words, which then become
        // the command or a positional.
        if (!arg.startsWith(QLatin1String("--"))) {
            plain << arg;
            continue;
        }
        QString name = arg.mid(2);
        QString value;
        bool inlineValue = false;
        // "--out=a.pdf" splits at the first '=', and "--out=" gives an empty inline value.
        const int eq = name.indexOf(QLatin1Char('='));
        if (eq >= 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
            inlineValue = true;
        }
        // These four are flags: an inline value is an error, and repeating one changes nothing.
        if (name == QLatin1String("trial") || name == QLatin1String("create") || name == QLatin1String("replace") ||
            name == QLatin1String("desc")) {
            if (inlineValue) throw CliUsageError(QStringLiteral("--%1 bir değer almaz").arg(name));
            flags << name;
            continue;
        }
        if (!kValueOptions.contains(name)) throw CliUsageError(QStringLiteral("Bilinmeyen seçenek: %1").arg(arg));
        if (!inlineValue) {
            // The next word is taken even if it starts with "--", so "--out --trial" sets out to
            // "--trial".
            if (i + 1 >= args.size()) throw CliUsageError(QStringLiteral("--%1 için bir değer gerekli").arg(name));
            value = args[++i];
        }
        // A value option given twice is rejected, also when one use is inline and the other
        // separate.
        if (values.contains(name)) throw CliUsageError(QStringLiteral("--%1 birden çok kez verildi").arg(name));
        values.insert(name, value);
    }
    if (plain.isEmpty()) throw CliUsageError(QStringLiteral("Komut verilmedi"));
    // The command is the first plain word wherever it appears, so options may come before it.
    a.Command = plain.takeFirst();
    if (!kCommands.contains(a.Command)) throw CliUsageError(QStringLiteral("Bilinmeyen komut: %1").arg(a.Command));
    a.Positional = plain;

    // Ownership is checked only now, since the command may follow its options. An empty owner
    // allows every command; otherwise the command must be one of the space-separated names.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString owner = kValueOptions.value(it.key());
        if (!owner.isEmpty() && !owner.split(QLatin1Char(' ')).contains(a.Command))
            throw CliUsageError(QStringLiteral("--%1 yalnızca %2 komutuyla kullanılır")
                                    .arg(it.key(), owner.split(QLatin1Char(' ')).join(QStringLiteral(" ve "))));
    }
    // --create is not restricted here and is accepted with any command.
    if (flags.contains(QStringLiteral("trial")) && a.Command != QLatin1String("select") &&
        a.Command != QLatin1String("calc") && a.Command != QLatin1String("cash") && a.Command != QLatin1String("pay") &&
        a.Command != QLatin1String("payslips"))
        throw CliUsageError(
            QStringLiteral("--trial yalnızca select, calc, cash, pay ve payslips komutlarıyla kullanılır"));

    if (flags.contains(QStringLiteral("replace")) && a.Command != QLatin1String("year-end"))
        throw CliUsageError(QStringLiteral("--replace yalnızca year-end komutuyla kullanılır"));
    if (flags.contains(QStringLiteral("desc")) && a.Command != QLatin1String("renumber"))
        throw CliUsageError(QStringLiteral("--desc yalnızca renumber komutuyla kullanılır"));
    a.Home = values.value(QStringLiteral("home"));
    a.Create = flags.contains(QStringLiteral("create"));
    // The master password belongs to the installation, not to an institution.
    if (a.Command == QLatin1String("master-password")) {
        // Institution and date are rejected here because they have an empty owner and would
        // otherwise pass; options owned by other commands have already thrown.
        if (!a.Positional.isEmpty() || values.contains(QStringLiteral("institution")) ||
            values.contains(QStringLiteral("date")))
            throw CliUsageError(QStringLiteral("master-password yalnızca --home alır; şifre standart girdiden okunur"));
        return a;
    }
    a.Institution = values.value(QStringLiteral("institution")).trimmed();
    if (a.Institution.isEmpty()) throw CliUsageError(QStringLiteral("--institution ile kurum adı verilmeli"));
    const QString date = values.value(QStringLiteral("date")).trimmed();
    if (date.isEmpty()) throw CliUsageError(QStringLiteral("--date ile işlem tarihi verilmeli"));
    // The date must be a valid date in dd.MM.yyyy form; an impossible date such as 31.02.2024
    // gives an invalid QDate and is rejected.
    a.Date = QDate::fromString(date, QStringLiteral("dd.MM.yyyy"));
    if (!a.Date.isValid())
        throw CliUsageError(QStringLiteral("Geçersiz tarih: \"%1\" (GG.AA.YYYY biçiminde olmalı)").arg(date));

    const QString &cmd = a.Command;
    if (cmd == QLatin1String("open") || cmd == QLatin1String("settings") || cmd == QLatin1String("calc") ||
        cmd == QLatin1String("select") || cmd == QLatin1String("year-end") || cmd == QLatin1String("renumber") ||
        cmd == QLatin1String("cash") || cmd == QLatin1String("log") || cmd == QLatin1String("undo")) {
        if (!a.Positional.isEmpty())
            throw CliUsageError(
                QStringLiteral("%1 komutu fazladan argüman almaz: %2").arg(cmd, a.Positional.join(' ')));
    } else if (cmd == QLatin1String("defaults")) {
        // Exactly three words are needed: import or export, the kind and the file. The kind word
        // is not checked here.
        if (a.Positional.size() != 3 ||
            (a.Positional[0] != QLatin1String("import") && a.Positional[0] != QLatin1String("export")))
            throw CliUsageError(QStringLiteral("defaults için: defaults import|export TÜR DOSYA"));
    } else if (cmd == QLatin1String("export") || cmd == QLatin1String("import")) {
        if (a.Positional.isEmpty()) throw CliUsageError(QStringLiteral("%1 için en az bir tablo adı gerekli").arg(cmd));
    } else if (cmd == QLatin1String("timesheet")) {
        if (a.Positional.size() != 2 ||
            (a.Positional.first() != QLatin1String("export") && a.Positional.first() != QLatin1String("import")))
            throw CliUsageError(QStringLiteral("timesheet için \"export DOSYA\" ya da \"import DOSYA\" gerekli"));
    } else if (cmd == QLatin1String("report")) {
        if (a.Positional.size() != 1)
            throw CliUsageError(QStringLiteral("report için tek bir rapor satırı numarası gerekli"));
        // The report row must be between 1 and 21.
        a.Row = number(QStringLiteral("report"), a.Positional.first(), 1, 21);
        a.Out = values.value(QStringLiteral("out"));
        if (a.Out.isEmpty()) throw CliUsageError(QStringLiteral("report için --out DOSYA gerekli"));
        a.Field = values.value(QStringLiteral("field"));
        a.Title = values.value(QStringLiteral("title"));
    } else if (cmd == QLatin1String("pay")) {
        // These helpers receive the parsed option values and the trial flag, and they fill the
        // rest of `a` themselves.
        ParsePayArgs(a, values, flags.contains(QStringLiteral("trial")));
    } else if (cmd == QLatin1String("payslips")) {
        ParsePusulaArgs(a, values, flags.contains(QStringLiteral("trial")));
    } else if (cmd == QLatin1String("declare")) {
        DeclareArgs(a, values.value(QStringLiteral("out")));
    } else if (cmd == QLatin1String("check") || cmd == QLatin1String("compare") ||
               cmd == QLatin1String("year-totals")) {
        CliDenetimArgumanlari(a, values.value(QStringLiteral("out")), values.value(QStringLiteral("share")),
                              values.contains(QStringLiteral("share")));
    } else if (a.Positional.size() != 1) {
        throw CliUsageError(QStringLiteral("%1 için tek bir dosya adı gerekli").arg(cmd));
    }
    // These are copied for every command; the ownership check has already limited --dir to export
    // and --from to import.
    a.Dir = values.value(QStringLiteral("dir"));
    a.From = values.value(QStringLiteral("from"));
    if (cmd == QLatin1String("import") && a.From.isEmpty())
        throw CliUsageError(QStringLiteral("import için --from DOSYA gerekli"));

    if (cmd == QLatin1String("select")) {
        if (!values.contains(QStringLiteral("kind")))
            throw CliUsageError(QStringLiteral("select için --kind ile bordro türü verilmeli"));
        // select requires a kind; unlike calc and cash, it cannot keep a stored one.
        a.Kind = ParseIslemTipi(values.value(QStringLiteral("kind")));
        if (a.Kind < 0)
            throw CliUsageError(
                QStringLiteral("Geçersiz bordro türü: \"%1\"").arg(values.value(QStringLiteral("kind"))));
        // Record numbers may be anything from 0 up to the largest 32-bit integer.
        const int maxNo = std::numeric_limits<qint32>::max();
        if (values.contains(QStringLiteral("first")))
            a.First = number(QStringLiteral("first"), values.value(QStringLiteral("first")), 0, maxNo);
        if (values.contains(QStringLiteral("last")))
            a.Last = number(QStringLiteral("last"), values.value(QStringLiteral("last")), 0, maxNo);
        if (values.contains(QStringLiteral("post")))
            a.Post = number(QStringLiteral("post"), values.value(QStringLiteral("post")), 0, 6);
        if (values.contains(QStringLiteral("insurance")))
            a.Insurance = number(QStringLiteral("insurance"), values.value(QStringLiteral("insurance")), 0, 3);
        if (values.contains(QStringLiteral("order")))
            a.Order = number(QStringLiteral("order"), values.value(QStringLiteral("order")), 0, 3);
        a.Trial = flags.contains(QStringLiteral("trial"));
    }
    if (cmd == QLatin1String("year-end")) a.Replace = flags.contains(QStringLiteral("replace"));
    if (cmd == QLatin1String("renumber")) {
        if (!values.contains(QStringLiteral("order")))
            throw CliUsageError(QStringLiteral(
                "renumber için --order ile sıralama verilmeli (KayitNo, AdiSoyadi, Soyadi, Kadrosu, Durumu)"));
        // The order name is matched without case but stored as typed (trimmed), so "adisoyadi" and
        // "AdiSoyadi" both pass.
        a.OrderName = values.value(QStringLiteral("order")).trimmed();
        static const QStringList orders{QStringLiteral("kayitno"), QStringLiteral("adisoyadi"),
                                        QStringLiteral("soyadi"), QStringLiteral("kadrosu"), QStringLiteral("durumu")};
        if (!orders.contains(a.OrderName.toLower()))
            throw CliUsageError(QStringLiteral("Geçersiz sıralama: \"%1\" (KayitNo, AdiSoyadi, Soyadi, Kadrosu ya da "
                                               "Durumu olmalı)")
                                    .arg(a.OrderName));
        a.Descending = flags.contains(QStringLiteral("desc"));
    }
    if (cmd == QLatin1String("calc") || cmd == QLatin1String("cash")) {
        // A trial list is never stored as the selection, so calc is told.
        a.Trial = flags.contains(QStringLiteral("trial"));
        // The kind is optional for calc and cash, and a Kind is set only when one is given.
        if (values.contains(QStringLiteral("kind"))) {
            a.Kind = ParseIslemTipi(values.value(QStringLiteral("kind")));
            if (a.Kind < 0)
                throw CliUsageError(
                    QStringLiteral("Geçersiz bordro türü: \"%1\"").arg(values.value(QStringLiteral("kind"))));
        }
    }
    return a;
}
