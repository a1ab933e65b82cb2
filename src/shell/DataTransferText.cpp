#include <QFile>

#include "shell/DataTransfer.h"

// The text of the exchange files: the line rules, the encoding of a file and
// its reading in pieces.

namespace DataTransfer {

TDelimitedRules FileRules() {
    TDelimitedRules rules;
    rules.QuoteAlso = TDelimitedRules::QuoteAsciiBlanks;
    rules.QuoteLoneEmpty = true;
    return rules;
}

QString QuoteValue(const QString &value) { return DelimitedText::Value(value, FileRules()); }

QString JoinLine(const QStringList &values) { return DelimitedText::Line(values, FileRules()); }

// ------------------------------------------------------------------ text files

namespace {
// Length of the well-formed UTF-8 sequence that byte `lead` starts, and the
// range of its second byte (RFC 3629); 0 when `lead` starts none. The rule of
// LibDovrik::MetinCoz, applied here to a file read in pieces.
int utf8Lead(uchar lead, uchar &lo, uchar &hi) {
    lo = 0x80;
    hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
        return 4;
    }
    return 0;
}
}  // namespace

bool TTextFile::Open(const QString &path, QString *error) {
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        if (error) *error = m_file.errorString();
        return false;
    }
    // First pass: well-formed multi-byte sequences against bytes that are
    // part of none, as LibDovrik::MetinCoz counts them in a whole text.
    qint64 sequences = 0;
    qint64 bad = 0;
    int line = 1;
    m_badLine = 0;
    QByteArray unread;
    bool first = true;
    for (;;) {
        const QByteArray piece = m_file.read(m_chunk);
        const bool end = piece.isEmpty();
        if (!end) unread += piece;
        if (first && (unread.size() >= 3 || end)) {
            if (unread.startsWith("\xEF\xBB\xBF")) unread.remove(0, 3);
            first = false;
        }
        if (first) continue;
        const auto *bytes = reinterpret_cast<const uchar *>(unread.constData());
        const qsizetype n = unread.size();
        qsizetype i = 0;
        while (i < n) {
            const uchar lead = bytes[i];
            if (lead < 0x80) {
                if (lead == '\n') ++line;
                ++i;
                continue;
            }
            uchar lo, hi;
            const int len = utf8Lead(lead, lo, hi);
            // A sequence cut by the piece is judged with the next one.
            if (len > 0 && i + len > n && !end) break;
            bool ok = len > 0 && i + len <= n && bytes[i + 1] >= lo && bytes[i + 1] <= hi;
            for (int k = 2; ok && k < len; ++k) ok = bytes[i + k] >= 0x80 && bytes[i + k] <= 0xBF;
            if (ok) {
                ++sequences;
                i += len;
                continue;
            }
            if (m_badLine == 0) m_badLine = line;
            ++bad;
            ++i;
        }
        unread.remove(0, i);
        if (end) break;
    }
    if (m_file.error() != QFileDevice::NoError || !m_file.seek(0)) {
        if (error) *error = m_file.errorString();
        return false;
    }
    using K = LibDovrik::TMetinCozumu;
    m_kod = bad == 0 ? K::Utf8 : sequences < bad ? K::Ansi : K::Karisik;
    if (m_kod != K::Karisik) m_badLine = 0;
    if (m_kod != K::Ansi)
        m_utf8.emplace(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QByteArray bom = m_file.peek(3);
    if (bom == "\xEF\xBB\xBF") m_file.read(3);
    return true;
}

bool TTextFile::NextLine(QString &line) {
    const QByteArray bytes = m_file.readLine();
    if (bytes.isEmpty()) {
        // A file that stops being readable must not pass for a shorter one.
        if (m_file.error() != QFileDevice::NoError)
            throw EdbError(QStringLiteral("%1 dosyası okunamadı: %2").arg(m_file.fileName(), m_file.errorString()));
        return false;
    }
    // A line break is never part of a multi-byte sequence: lines decode alone.
    line = m_utf8 ? m_utf8->decode(bytes) : LibDovrik::AnsiMetin(bytes);
    return true;
}

bool TTextFile::NextLines(QString &text) {
    // Pieces are cut after a line break, which is never part of a multi-byte
    // sequence: each decodes alone, as its lines would.
    for (;;) {
        const qsizetype had = m_rest.size();
        m_rest.resize(had + m_chunk);
        const qint64 got = m_file.read(m_rest.data() + had, m_chunk);
        m_rest.resize(had + std::max<qint64>(got, 0));
        if (got < 0 || (got == 0 && m_file.error() != QFileDevice::NoError))
            throw EdbError(QStringLiteral("%1 dosyası okunamadı: %2").arg(m_file.fileName(), m_file.errorString()));
        qsizetype cut = m_rest.size();
        if (got > 0) {
            // A line longer than a piece is read on until it ends.
            const qsizetype br = QByteArrayView(m_rest.constData() + had, got).lastIndexOf('\n');
            if (br < 0) continue;
            cut = had + br + 1;
        }
        if (cut == 0) return false;
        const QByteArrayView bytes(m_rest.constData(), cut);
        text = m_utf8 ? m_utf8->decode(bytes) : LibDovrik::AnsiMetin(bytes.toByteArray());
        m_rest.remove(0, cut);
        return true;
    }
}

QList<TRecord> ParseRecords(const QString &text) { return TDelimitedReader::Records(text, FileRules()); }

QStringList SplitLine(const QString &line) {
    const QList<TRecord> r = ParseRecords(line);
    return r.isEmpty() ? QStringList{QString()} : r.first().Values;
}

QString DecodeText(const QByteArray &bytes) { return LibDovrik::MetinDosyasi(bytes); }

QString Excerpt(const QString &text, int length) {
    if (text.size() <= length) return text;
    return text.left(length) + QChar(0x2026);
}
}  // namespace DataTransfer
