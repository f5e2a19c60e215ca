#include "desktop/Keychain.h"

#include "base/Logging.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QMutex>
#include <QStringDecoder>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <gio/gio.h>
#include <libsecret/secret.h>

#include <memory>

namespace {

constexpr const char* kServer = "Tallywick";
constexpr const char* kUser = "instagram-token";
constexpr const char* kTextType = "plaintext";
constexpr const char* kBase64Type = "base64";
constexpr const char* kLabel = "Tallywick: Instagram access token";

// The schema earlier versions wrote through QtKeychain. Its name is not matched, so items made by
// other tools with the same attributes are found as well.
const SecretSchema* schema()
{
    static const SecretSchema value = [] {
        SecretSchema s{};
        s.name = "org.qt.keychain";
        s.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
        s.attributes[0] = {"user", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[1] = {"server", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[2] = {"type", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return &value;
}

struct GLibDeleter {
    void operator()(GError* error) const { g_error_free(error); }
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
    void operator()(SecretValue* value) const { secret_value_unref(value); }
    void operator()(GList* items) const { g_list_free_full(items, g_object_unref); }
    void operator()(SecretService* service) const { g_object_unref(service); }
};
template <typename T> using Owned = std::unique_ptr<T, GLibDeleter>;

// An out-parameter for libsecret's calls that owns what it receives.
class ErrorSlot {
public:
    GError** operator&() { return &m_raw; }
    Owned<GError> take() { return Owned<GError>(std::exchange(m_raw, nullptr)); }
    ~ErrorSlot() { take(); }
    explicit operator bool() const { return m_raw != nullptr; }
    QString message() const { return m_raw ? QString::fromUtf8(m_raw->message) : QString(); }

private:
    GError* m_raw = nullptr;
};

Owned<GHashTable> itemAttributes()
{
    Owned<GHashTable> attributes(g_hash_table_new(g_str_hash, g_str_equal));
    g_hash_table_insert(attributes.get(), gpointer("user"), gpointer(kUser));
    g_hash_table_insert(attributes.get(), gpointer("server"), gpointer(kServer));
    return attributes;
}

QByteArray attribute(SecretItem* item, const char* name)
{
    Owned<GHashTable> attributes(secret_item_get_attributes(item));
    return QByteArray(static_cast<const char*>(g_hash_table_lookup(attributes.get(), name)));
}

QByteArray typeOf(SecretItem* item)
{
    return attribute(item, "type");
}

// Text first: it is what this version writes; then an earlier version's base64; then any other.
int preference(const QByteArray& type)
{
    if (type == kTextType)
        return 2;
    return type == kBase64Type ? 1 : 0;
}

Keychain::Lookup unreadable(const QString& problem, const QString& reason)
{
    qCWarning(lcKeychain) << "the keyring could not be reached:" << reason;
    return {Keychain::Lookup::Outcome::unreadable, {}, problem};
}

QString unavailableText()
{
    return QCoreApplication::translate(
        "Keychain", "Couldn't read the token: no keyring is available. Start your desktop's "
                    "keyring (Secret Service) and try again.");
}

QString lockedText()
{
    //: "Refresh now" is the menu item of that name.
    return QCoreApplication::translate(
        "Keychain", "Couldn't read the token: your keyring is locked. Unlock it, then choose Refresh now.");
}

QString notAnsweringText()
{
    return QCoreApplication::translate("Keychain",
                                       "Couldn't read the token: the keyring is not answering. Restart your "
                                       "desktop's keyring (Secret Service), then choose Refresh now.");
}

// Cancelled when the application quits: no keyring call may hold up the exit.
GCancellable* quitting()
{
    static GCancellable* const cancellable = g_cancellable_new(); // for the life of the process
    return cancellable;
}

// On the calling thread, which runs the event loop that quits.
void cancelOnQuit()
{
    static bool connected = false;
    if (connected || !QCoreApplication::instance())
        return;
    connected = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                     [] { g_cancellable_cancel(quitting()); });
}

enum class Presence { answers, silent, unknown };

// The unique bus name that owned the Secret Service at the last call. Only the keyring thread
// touches it, one call at a time.
QByteArray lastOwner;

// libsecret keeps one SecretService for the process and would talk to a daemon that is gone for
// good: its own watch of the bus name needs a main loop, which the keyring thread never runs.
// Dropped, it is looked up afresh by the next call.
void forgetService()
{
    secret_service_disconnect();
    lastOwner.clear();
}

// Whether the Secret Service answers a ping within `patience`. A stopped or hung daemon keeps
// every libsecret call waiting for D-Bus's own 25 s, one call after another. Anything but silence
// (no bus, no such service) is left for libsecret to find and report as before. A daemon that
// answers from another bus name than last time has been restarted: the old one is forgotten.
Presence presence()
{
    ErrorSlot error;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, quitting(), &error);
    if (!bus)
        return Presence::unknown;
    GDBusMessage* ping = g_dbus_message_new_method_call("org.freedesktop.secrets", "/org/freedesktop/secrets",
                                                        "org.freedesktop.DBus.Peer", "Ping");
    GDBusMessage* reply = g_dbus_connection_send_message_with_reply_sync(
        bus, ping, G_DBUS_SEND_MESSAGE_FLAGS_NONE, int(Keychain::patience.count()), nullptr, quitting(),
        &error);
    g_object_unref(ping);
    g_object_unref(bus);
    if (reply) {
        const bool failed = g_dbus_message_to_gerror(reply, &error);
        const QByteArray owner(g_dbus_message_get_sender(reply));
        g_object_unref(reply);
        if (failed)
            return Presence::unknown;
        if (owner != lastOwner) {
            if (!lastOwner.isEmpty())
                qCInfo(lcKeychain) << "the keyring was restarted; looking it up again";
            forgetService();
            lastOwner = owner;
        }
        return Presence::answers;
    }
    const Owned<GError> failure = error.take();
    if (g_error_matches(failure.get(), G_IO_ERROR, G_IO_ERROR_TIMED_OUT) ||
        g_error_matches(failure.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED))
        return Presence::silent;
    return Presence::unknown;
}

// Blocking libsecret calls: run on the worker pool, never on the main thread.
Keychain::Lookup readBlocking()
{
    using Outcome = Keychain::Lookup::Outcome;
    if (presence() == Presence::silent)
        return unreadable(notAnsweringText(), QStringLiteral("no answer to a ping"));
    ErrorSlot error;
    const Owned<SecretService> service(
        secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, quitting(), &error));
    if (!service) {
        forgetService();
        return unreadable(unavailableText(), error.message());
    }

    const auto flags =
        SecretSearchFlags(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS);
    const Owned<GList> items(secret_service_search_sync(service.get(), schema(), itemAttributes().get(),
                                                        flags, quitting(), &error));
    if (error) {
        forgetService();
        return unreadable(unavailableText(), error.message());
    }

    SecretItem* best = nullptr;
    QByteArray bestType;
    bool locked = false;
    for (GList* node = items.get(); node; node = node->next) {
        auto* item = static_cast<SecretItem*>(node->data);
        if (secret_item_get_locked(item)) {
            locked = true;
            continue;
        }
        const QByteArray type = typeOf(item);
        if (!best || preference(type) > preference(bestType)) {
            best = item;
            bestType = type;
        }
    }
    if (!best) {
        if (locked)
            return unreadable(lockedText(), QStringLiteral("the keyring is locked"));
        return {};
    }

    const Owned<SecretValue> value(secret_item_get_secret(best));
    if (!value)
        return unreadable(lockedText(), QStringLiteral("the secret could not be loaded"));
    gsize length = 0;
    const gchar* data = secret_value_get(value.get(), &length);
    QByteArray bytes(data, qsizetype(length));
    if (bestType == kBase64Type) {
        auto decoded = QByteArray::fromBase64Encoding(bytes, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            qCWarning(lcKeychain) << "the stored token is not valid base64; ignoring it";
            return {};
        }
        bytes = std::move(*decoded);
    }

    // Stateless: a truncated sequence at the end is an error too. A leading BOM belongs to the token.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString token = utf8.decode(bytes);
    if (utf8.hasError()) {
        qCWarning(lcKeychain) << "the stored token is not valid UTF-8; ignoring it";
        return {};
    }
    return {Outcome::token, std::move(token), {}};
}

// Items besides the one just stored: an earlier version's, or one another tool made.
void removeOtherItems(SecretService* service)
{
    ErrorSlot error;
    const Owned<GList> items(secret_service_search_sync(service, schema(), itemAttributes().get(),
                                                        SECRET_SEARCH_ALL, quitting(), &error));
    for (GList* node = items.get(); node; node = node->next) {
        auto* item = static_cast<SecretItem*>(node->data);
        const bool ours = typeOf(item) == kTextType && attribute(item, "xdg:schema") == schema()->name;
        if (!ours && !secret_item_delete_sync(item, quitting(), &error))
            qCWarning(lcKeychain) << "could not remove an older keyring item:" << error.message();
    }
}

using Change = Keychain::Change;

Change notAnswering(const char* what)
{
    qCWarning(lcKeychain).nospace() << "could not " << what << ": the keyring is not answering";
    return {Change::Outcome::notAnswering};
}

Change saveBlocking(const QByteArray& token)
{
    if (presence() == Presence::silent)
        return notAnswering("store the token");
    ErrorSlot error;
    const Owned<SecretService> service(
        secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, quitting(), &error));
    // Replaces the item with the same attributes in place: until this succeeds the old token stays.
    const bool stored =
        service &&
        secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, kLabel, token.constData(), quitting(),
                                   &error, "user", kUser, "server", kServer, "type", kTextType, nullptr);
    if (!stored) {
        qCWarning(lcKeychain) << "could not store the token in the keyring:" << error.message();
        forgetService();
        return {Change::Outcome::failed};
    }
    removeOtherItems(service.get());
    return {Change::Outcome::done};
}

std::optional<Change> saveIfUnchangedBlocking(const QString& expected, const QByteArray& token)
{
    const Keychain::Lookup stored = readBlocking();
    if (stored.outcome != Keychain::Lookup::Outcome::token || stored.token != expected)
        return std::nullopt;
    return saveBlocking(token);
}

Change removeBlocking()
{
    if (presence() == Presence::silent)
        return notAnswering("remove the token");
    ErrorSlot error;
    secret_password_clear_sync(schema(), quitting(), &error, "user", kUser, "server", kServer, nullptr);
    if (error) {
        qCWarning(lcKeychain) << "could not remove the token from the keyring:" << error.message();
        forgetService();
        return {Change::Outcome::failed};
    }
    return {Change::Outcome::done};
}

// libsecret's proxies leave their clean-up on the calling thread's main context, which a pooled
// thread never runs: it piles up until the thread ends. Keyring calls therefore get a thread that
// ends after each call (they are rare), and run one at a time.
QThreadPool* keyringThread()
{
    struct OneShotThread : QThreadPool {
        OneShotThread()
        {
            setMaxThreadCount(1);
            setExpiryTimeout(0);
        }
    };
    static OneShotThread pool;
    return &pool;
}

QMutex hookLock;
std::function<void()> callHook;

void enterCall()
{
    std::function<void()> hook;
    {
        const QMutexLocker locked(&hookLock);
        hook = callHook;
    }
    if (hook)
        hook();
}

// Runs `call` on the keyring thread, after the calls queued before it. Not a coroutine: GCC
// mishandles lambdas with captures inside a co_await expression.
template <typename Call, typename... Args> auto onKeyringThread(Call call, Args... args)
{
    cancelOnQuit();
    return QtConcurrent::run(keyringThread(), [call, args...] {
        enterCall();
        return call(args...);
    });
}

bool storable(const QString& token)
{
    // The item is a C string, and a blank one would sign the user out without saying so.
    if (token.trimmed().isEmpty() || token.contains(QChar(u'\0'))) {
        qCWarning(lcKeychain) << "refused to store a blank token";
        return false;
    }
    return true;
}

} // namespace

namespace Keychain {

QCoro::Task<Lookup> read()
{
    co_return co_await onKeyringThread(readBlocking);
}

QCoro::Task<std::optional<QString>> load()
{
    const Lookup lookup = co_await read();
    if (lookup.outcome != Lookup::Outcome::token)
        co_return std::nullopt;
    co_return lookup.token;
}

QCoro::Task<Change> save(QString token)
{
    if (!storable(token))
        co_return Change{};
    co_return co_await onKeyringThread(saveBlocking, token.toUtf8());
}

QCoro::Task<std::optional<Change>> saveIfUnchanged(QString expected, QString token)
{
    if (!storable(token))
        co_return Change{};
    co_return co_await onKeyringThread(saveIfUnchangedBlocking, expected, token.toUtf8());
}

QCoro::Task<Change> remove()
{
    co_return co_await onKeyringThread(removeBlocking);
}

void setCallHook(std::function<void()> hook)
{
    const QMutexLocker locked(&hookLock);
    callHook = std::move(hook);
}

} // namespace Keychain
