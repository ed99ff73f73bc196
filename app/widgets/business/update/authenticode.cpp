/*
 * Decides whether a program file carries an intact Authenticode signature by the expected
 * publisher, and gives the first reason to refuse it. checkAuthenticode drives the steps in a
 * fixed order: readLayout finds the signature and the bytes to hash, readIndirectData takes the
 * signed digest and its algorithm out of the PKCS#7 data, and imageDigest hashes the file for
 * comparison. The signer's signature, chain, key usage and name follow. Later steps lean on
 * earlier ones, since offsets, algorithm and signer come from checks already passed.
 */
#include "widgets/business/update/authenticode.h"

#include <QByteArray>
#include <QFile>

#include <openssl/asn1.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <vector>

namespace kelo {

namespace {

using Refusal = AuthenticodeRefusal;

constexpr qint64 kMaxCertificateTable = 1024 * 1024;
constexpr qint64 kHashChunk = 256 * 1024;
constexpr quint16 kWinCertRevision2 = 0x0200;
constexpr quint16 kWinCertTypePkcsSignedData = 0x0002;
const char* const kSpcIndirectData = "1.3.6.1.4.1.311.2.1.4";
const char* const kSpcPeImageData = "1.3.6.1.4.1.311.2.1.15";

template <typename T, void (*Free)(T*)>
struct OsslFree {
    void operator()(T* p) const { Free(p); }
};
using Pkcs7Ptr = std::unique_ptr<PKCS7, OsslFree<PKCS7, PKCS7_free>>;
using BioPtr = std::unique_ptr<BIO, OsslFree<BIO, BIO_free_all>>;
using StorePtr = std::unique_ptr<X509_STORE, OsslFree<X509_STORE, X509_STORE_free>>;
using StoreCtxPtr = std::unique_ptr<X509_STORE_CTX, OsslFree<X509_STORE_CTX, X509_STORE_CTX_free>>;
using X509Ptr = std::unique_ptr<X509, OsslFree<X509, X509_free>>;
using MdCtxPtr = std::unique_ptr<EVP_MD_CTX, OsslFree<EVP_MD_CTX, EVP_MD_CTX_free>>;
using ObjectPtr = std::unique_ptr<ASN1_OBJECT, OsslFree<ASN1_OBJECT, ASN1_OBJECT_free>>;

// The caller must have checked that two bytes exist at the offset. The casts to quint8 keep a
// negative char from spreading its sign: the bytes 0B 02 give 0x020B.
quint16 le16(const QByteArray& b, qint64 at) {
    return quint16(quint8(b[at])) | quint16(quint8(b[at + 1])) << 8;
}
quint32 le32(const QByteArray& b, qint64 at) { return quint32(le16(b, at)) | quint32(le16(b, at + 2)) << 16; }

// Where the parts of a PE image that the hash leaves out lie.
struct PeLayout {
    qint64 checksum = 0;      // the optional header's CheckSum, 4 bytes
    qint64 certEntry = 0;     // the certificate table's data directory entry, 8 bytes
    qint64 certTable = 0;     // the table itself (a file offset), up to the end of the file
    qint64 certTableSize = 0;
};

// nullopt with the refusal in `why` when the file is no PE image or carries no table.
std::optional<PeLayout> readLayout(QFile& file, Refusal& why) {
    why = Refusal::unsigned_;
    const qint64 size = file.size();
    const QByteArray dos = file.read(64);
    if (dos.size() < 64 || dos[0] != 'M' || dos[1] != 'Z') return std::nullopt;
    const qint64 pe = le32(dos, 0x3C);
    if (pe < 64 || pe > size - 24) return std::nullopt;
    if (!file.seek(pe)) return std::nullopt;
    const QByteArray head = file.read(24 + 240);
    if (head.size() < 24 + 2 || !head.startsWith(QByteArray("PE\0\0", 4))) return std::nullopt;
    const qint64 optionalSize = le16(head, 4 + 16);
    const qint64 optional = 24;  // within `head`
    const quint16 magic = le16(head, optional);
    qint64 directories = 0;
    qint64 countAt = 0;
    // PE32+ has its directories 16 bytes further on than PE32, so the certificate entry lies at 96
    // + 32 = 128 or at 112 + 32 = 144 within the optional header.
    if (magic == 0x10b) {
        countAt = 92;
        directories = 96;
    } else if (magic == 0x20b) {
        countAt = 108;
        directories = 112;
    } else {
        return std::nullopt;
    }
    const qint64 entry = directories + 4 * 8;  // the certificate table is the fifth directory
    if (optionalSize < entry + 8 || head.size() < optional + entry + 8) return std::nullopt;
    if (le32(head, optional + countAt) < 5) return std::nullopt;
    PeLayout l;
    // With the PE header at 64 and the PE32+ layout, checksum becomes 64 + 24 + 64 = 152 and
    // certEntry 64 + 24 + 144 = 232.
    l.checksum = pe + optional + 64;
    l.certEntry = pe + optional + entry;
    l.certTable = le32(head, optional + entry);
    l.certTableSize = le32(head, optional + entry + 4);
    if (l.certTable == 0 || l.certTableSize == 0) return std::nullopt;
    // From here the file claims a signature, so a bad position or size is damage and not absence.
    // The bounds that follow keep the last range of imageDigest from running backwards and
    // guarantee the eight header bytes that checkAuthenticode reads without a test of its own.
    why = Refusal::invalid;
    // The table ends the file; it lies after the headers read here.
    if (l.certTable < l.certEntry + 8 || l.certTable + l.certTableSize != size || l.certTableSize < 8 ||
        l.certTableSize > kMaxCertificateTable)
        return std::nullopt;
    return l;
}

// The digest of the image as Authenticode takes it.
std::optional<QByteArray> imageDigest(QFile& file, const PeLayout& l, const EVP_MD* md) {
    MdCtxPtr ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1) return std::nullopt;
    // The gaps are the checksum and the directory entry, which signing itself changes. With
    // checksum 152, certEntry 232 and a table at 5000 the ranges are 0 to 152, 156 to 232 and 240
    // to 5000, ends excluded.
    const std::pair<qint64, qint64> ranges[] = {
        {0, l.checksum}, {l.checksum + 4, l.certEntry}, {l.certEntry + 8, l.certTable}};
    for (const auto& [from, to] : ranges) {
        if (!file.seek(from)) return std::nullopt;
        for (qint64 left = to - from; left > 0;) {
            const QByteArray chunk = file.read(std::min(left, kHashChunk));
            // An empty read before the range is done means an error or a file that became shorter.
            // Without this return the loop would not end, as left would stop shrinking.
            if (chunk.isEmpty()) return std::nullopt;
            if (EVP_DigestUpdate(ctx.get(), chunk.constData(), size_t(chunk.size())) != 1) return std::nullopt;
            left -= chunk.size();
        }
    }
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_DigestFinal_ex(ctx.get(), out, &n) != 1) return std::nullopt;
    return QByteArray(reinterpret_cast<const char*>(out), int(n));
}

// One DER element: its tag, its whole encoding and its value.
struct Der {
    int tag = -1;
    const unsigned char* start = nullptr;
    const unsigned char* value = nullptr;
    size_t length = 0;
    const unsigned char* end() const { return value + length; }
};

// Reads one element and moves p behind it, so successive calls walk through siblings, and a call
// starting at a value descends into it. The result points into the caller's buffer and owns
// nothing.
std::optional<Der> readDer(const unsigned char*& p, const unsigned char* end) {
    if (end - p < 2) return std::nullopt;
    Der d;
    d.start = p;
    d.tag = *p++;
    size_t length = *p++;
    // A set high bit means that the low seven bits count the length bytes that follow: 30 82 01 0A
    // is tag 0x30 with two length bytes, giving 0x010A = 266.
    if (length & 0x80) {
        const int bytes = int(length & 0x7F);
        if (bytes == 0 || bytes > 4 || end - p < bytes) return std::nullopt;  // no indefinite lengths
        length = 0;
        for (int i = 0; i < bytes; ++i) length = (length << 8) | *p++;
    }
    if (size_t(end - p) < length) return std::nullopt;
    d.value = p;
    d.length = length;
    p += length;
    return d;
}

// Gives the dotted text, or an empty array for another tag, a decoding failure or a text too long.
// Empty matches none of the identifiers compared with it, so callers need no separate error path.
QByteArray oidText(const Der& oid) {
    if (oid.tag != V_ASN1_OBJECT) return {};
    const unsigned char* p = oid.start;
    ObjectPtr object(d2i_ASN1_OBJECT(nullptr, &p, long(oid.end() - oid.start)));
    if (!object) return {};
    char text[128];
    const int n = OBJ_obj2txt(text, sizeof text, object.get(), 1);
    return n > 0 && n < int(sizeof text) ? QByteArray(text, n) : QByteArray();
}

// What the signature says of the image: SpcIndirectDataContent.
struct IndirectData {
    QByteArray signedBytes;  // the content's value, which the signed attributes digest
    const EVP_MD* md = nullptr;
    QByteArray digest;
};

std::optional<IndirectData> readIndirectData(PKCS7* p7) {
    if (!PKCS7_type_is_signed(p7) || !p7->d.sign || !p7->d.sign->contents) return std::nullopt;
    PKCS7* contents = p7->d.sign->contents;
    char type[128];
    if (!contents->type || OBJ_obj2txt(type, sizeof type, contents->type, 1) <= 0 ||
        QByteArray(type) != kSpcIndirectData)
        return std::nullopt;
    // OpenSSL has no structure for this content type and keeps it as a generic value, whose data
    // is the whole encoding, tag and length included. readDer therefore unwraps it first.
    const ASN1_TYPE* other = contents->d.other;
    if (!other || other->type != V_ASN1_SEQUENCE || !other->value.sequence) return std::nullopt;
    const unsigned char* p = other->value.sequence->data;
    const unsigned char* end = p + other->value.sequence->length;
    const auto whole = readDer(p, end);
    if (!whole || whole->tag != (V_ASN1_SEQUENCE | V_ASN1_CONSTRUCTED)) return std::nullopt;
    IndirectData out;
    // The outer tag and length are left out, because Authenticode takes the signed message digest
    // over the value alone; with them PKCS7_verify would fail.
    out.signedBytes = QByteArray(reinterpret_cast<const char*>(whole->value), int(whole->length));
    // data: SpcAttributeTypeAndOptionalValue { type, value }, naming a PE image.
    p = whole->value;
    const auto data = readDer(p, whole->end());
    if (!data || data->tag != (V_ASN1_SEQUENCE | V_ASN1_CONSTRUCTED)) return std::nullopt;
    const unsigned char* q = data->value;
    const auto dataType = readDer(q, data->end());
    if (!dataType || oidText(*dataType) != kSpcPeImageData) return std::nullopt;
    // messageDigest: DigestInfo { AlgorithmIdentifier { algorithm, parameters }, digest }.
    const auto info = readDer(p, whole->end());
    if (!info || info->tag != (V_ASN1_SEQUENCE | V_ASN1_CONSTRUCTED)) return std::nullopt;
    q = info->value;
    const auto algorithm = readDer(q, info->end());
    const auto digest = readDer(q, info->end());
    if (!algorithm || algorithm->tag != (V_ASN1_SEQUENCE | V_ASN1_CONSTRUCTED) || !digest ||
        digest->tag != V_ASN1_OCTET_STRING)
        return std::nullopt;
    const unsigned char* a = algorithm->value;
    const auto oid = readDer(a, algorithm->end());
    if (!oid) return std::nullopt;
    const QByteArray name = oidText(*oid);
    if (name == "2.16.840.1.101.3.4.2.1") out.md = EVP_sha256();
    else if (name == "2.16.840.1.101.3.4.2.2") out.md = EVP_sha384();
    else if (name == "2.16.840.1.101.3.4.2.3") out.md = EVP_sha512();
    else return std::nullopt;
    out.digest = QByteArray(reinterpret_cast<const char*>(digest->value), int(digest->length));
    return out;
}

QString commonName(X509* cert) {
    const X509_NAME* subject = X509_get_subject_name(cert);
    const int at = subject ? X509_NAME_get_index_by_NID(subject, NID_commonName, -1) : -1;
    if (at < 0) return {};
    const ASN1_STRING* value = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(subject, at));
    unsigned char* utf8 = nullptr;
    const int n = value ? ASN1_STRING_to_UTF8(&utf8, value) : -1;
    if (n < 0) return {};
    const QString name = QString::fromUtf8(reinterpret_cast<const char*>(utf8), n);
    OPENSSL_free(utf8);
    return name;
}

}  // namespace

std::optional<AuthenticodeRefusal> checkAuthenticode(const QString& path, const QList<QSslCertificate>& trustedRoots,
                                                     const QString& publisher) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Refusal::missing;
    Refusal why = Refusal::unsigned_;
    const std::optional<PeLayout> layout = readLayout(file, why);
    if (!layout) return why;

    // WIN_CERTIFICATE { dwLength, wRevision, wCertificateType, bCertificate }: the first one is the signature.
    if (!file.seek(layout->certTable)) return Refusal::invalid;
    const QByteArray table = file.read(layout->certTableSize);
    if (table.size() != layout->certTableSize) return Refusal::invalid;
    // The length counts its own 8-byte header: with dwLength 5000 the PKCS#7 data takes 4992 bytes
    // from offset 8.
    const qint64 length = le32(table, 0);
    if (length < 8 || length > table.size() || le16(table, 4) != kWinCertRevision2 ||
        le16(table, 6) != kWinCertTypePkcsSignedData)
        return Refusal::invalid;
    const unsigned char* der = reinterpret_cast<const unsigned char*>(table.constData()) + 8;
    Pkcs7Ptr p7(d2i_PKCS7(nullptr, &der, long(length - 8)));
    if (!p7) return Refusal::invalid;
    const std::optional<IndirectData> indirect = readIndirectData(p7.get());
    if (!indirect) return Refusal::invalid;

    // The file's own digest against the one signed.
    const std::optional<QByteArray> digest = imageDigest(file, *layout, indirect->md);
    if (!digest || *digest != indirect->digest) return Refusal::invalid;

    // The one signer's signature over the signed attributes, whose message
    // digest covers the content (the chain is checked below).
    STACK_OF(PKCS7_SIGNER_INFO)* signerInfos = PKCS7_get_signer_info(p7.get());
    if (!signerInfos || sk_PKCS7_SIGNER_INFO_num(signerInfos) != 1) return Refusal::invalid;
    BioPtr content(BIO_new_mem_buf(indirect->signedBytes.constData(), int(indirect->signedBytes.size())));
    StorePtr store(X509_STORE_new());
    if (!content || !store) return Refusal::invalid;
    // The store is still empty and PKCS7_NOVERIFY leaves the chain out, so this call settles just
    // the signature and the content's digest. PKCS7_BINARY keeps the content from being treated as
    // text.
    if (PKCS7_verify(p7.get(), nullptr, store.get(), content.get(), nullptr, PKCS7_NOVERIFY | PKCS7_BINARY) != 1)
        return Refusal::invalid;
    // The returned stack is the caller's to free, but its certificates belong to p7, so signer
    // stays valid as long as p7 does.
    STACK_OF(X509)* signers = PKCS7_get0_signers(p7.get(), nullptr, 0);
    if (!signers || sk_X509_num(signers) != 1) {
        sk_X509_free(signers);
        return Refusal::invalid;
    }
    X509* signer = sk_X509_value(signers, 0);
    sk_X509_free(signers);  // the certificates stay the signature's

    // The chain, from the certificates the signature carries to a trusted root.
    for (const QSslCertificate& root : trustedRoots) {
        // Qt's certificate passes through DER to become one of OpenSSL. The store takes its own
        // reference, so cert can go at the end of the round. A root that cannot be decoded is
        // skipped, which can cause a refusal but adds no trust.
        const QByteArray rootDer = root.toDer();
        const unsigned char* r = reinterpret_cast<const unsigned char*>(rootDer.constData());
        X509Ptr cert(d2i_X509(nullptr, &r, long(rootDer.size())));
        if (cert) X509_STORE_add_cert(store.get(), cert.get());
    }
    StoreCtxPtr chain(X509_STORE_CTX_new());
    // The embedded certificates are handed over as untrusted: they may link the signer to a root
    // but cannot serve as one.
    if (!chain || X509_STORE_CTX_init(chain.get(), store.get(), signer, p7->d.sign->cert) != 1) return Refusal::untrusted;
    X509_STORE_CTX_set_purpose(chain.get(), X509_PURPOSE_ANY);
    if (X509_verify_cert(chain.get()) != 1) return Refusal::untrusted;
    // The flag has to be tested as well, because OpenSSL reports all usages as set for a
    // certificate that lacks the extension.
    if (!(X509_get_extension_flags(signer) & EXFLAG_XKUSAGE) || !(X509_get_extended_key_usage(signer) & XKU_CODE_SIGN))
        return Refusal::untrusted;

    // commonName gives an empty string for a certificate without a name, which would equal an
    // empty publisher, so that case is refused first. The comparison is exact, including case.
    if (publisher.isEmpty() || commonName(signer) != publisher) return Refusal::foreign;
    return std::nullopt;
}

}  // namespace kelo
