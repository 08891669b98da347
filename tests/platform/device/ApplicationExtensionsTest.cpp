/*
 * Checks key and activation events of the application, and the contexts through which native
 * extensions are opened and called. A registry maps an extension id to a factory, the factory
 * makes a context for a type, and the context runs functions by name and reports status as events
 * until it is disposed. The last test puts the fake extensions through the same steps and checks
 * what they record for other tests to inspect.
 */
#include <gtest/gtest.h>

#include "device/Application.h"
#include "device/Extensions.h"
#include "device/Fakes.h"

namespace {

using device::KeyboardEvent;

TEST(ApplicationTest, BackKeyDefaultRunsUnlessAListenerPreventsIt) {
  auto app = std::make_shared<device::fake::FakeApplication>();
  std::vector<unsigned> seen;
  bool prevent = false;
  app->addEventListener(KeyboardEvent::KEY_DOWN, nullptr, "k", [&](core::Event& e) {
    auto& key = dynamic_cast<KeyboardEvent&>(e);
    seen.push_back(key.keyCode);
    // Only the back key is prevented, so the menu key below still returns true while prevent is
    // set.
    if (prevent && key.keyCode == KeyboardEvent::BACK) key.preventDefault();
  });
  // True means that no listener prevented the event and the default action may run.
  EXPECT_TRUE(app->notifyKeyDown(KeyboardEvent::BACK));
  prevent = true;
  EXPECT_FALSE(app->notifyKeyDown(KeyboardEvent::BACK));
  EXPECT_TRUE(app->notifyKeyDown(KeyboardEvent::MENU));
  EXPECT_EQ(seen, (std::vector<unsigned>{KeyboardEvent::BACK, KeyboardEvent::BACK, KeyboardEvent::MENU}));
}

TEST(ApplicationTest, ActivationIsReportedOncePerChange) {
  auto app = std::make_shared<device::fake::FakeApplication>();
  std::vector<std::string> events;
  // Both registrations use the key "a", yet they do not replace each other, as they belong to
  // different event types.
  for (const auto& type : {device::Application::ACTIVATE, device::Application::DEACTIVATE})
    app->addEventListener(type, nullptr, "a", [&](core::Event& e) { events.push_back(e.type()); });
  // The application starts out active, so this reports nothing, and neither does the second
  // notifyDeactivate. Two events remain from four calls.
  app->notifyActivate();  // already in front
  app->notifyDeactivate();
  app->notifyDeactivate();
  app->notifyActivate();
  EXPECT_EQ(events, (std::vector<std::string>{device::Application::DEACTIVATE, device::Application::ACTIVATE}));
  EXPECT_TRUE(app->isActive());
}

TEST(ExtensionRegistryTest, OnlyRegisteredExtensionsOpenAndMissingFunctionsRaise) {
  device::ExtensionRegistry registry;
  EXPECT_EQ(registry.createContext(QStringLiteral("com.example.media"), QStringLiteral("media")), nullptr);

  registry.registerExtension(QStringLiteral("com.example.media"), [](const QString& type) {
    // A factory turns down a type by returning null, and createContext passes that on. The null is
    // spelled with its type because both returns of the lambda must have the same one; the cast at
    // the end is there for that reason too.
    if (type != QLatin1String("media")) return std::shared_ptr<device::ExtensionContext>();
    auto ctx = std::make_shared<device::FunctionContext>();
    // value(0) yields an invalid QVariant when the list is empty, so a call without arguments
    // would give 0 and not read past the end.
    ctx->setFunction(QStringLiteral("twice"), [](const QVariantList& a) { return QVariant(a.value(0).toInt() * 2); });
    return std::static_pointer_cast<device::ExtensionContext>(ctx);
  });
  EXPECT_EQ(registry.createContext(QStringLiteral("com.example.media"), QStringLiteral("other")), nullptr);
  auto ctx = registry.createContext(QStringLiteral("com.example.media"), QStringLiteral("media"));
  ASSERT_NE(ctx, nullptr);
  EXPECT_EQ(ctx->call(QStringLiteral("twice"), {21}).toInt(), 42);
  EXPECT_THROW(ctx->call(QStringLiteral("missing")), device::ArgumentError);

  std::vector<QString> levels;
  ctx->addEventListener(device::StatusEvent::STATUS, nullptr, "s",
                        [&](core::Event& e) { levels.push_back(dynamic_cast<device::StatusEvent&>(e).level); });
  ctx->sendStatus(QStringLiteral("done"), QStringLiteral("SUCCESS"));
  ctx->dispose();
  // After dispose the status must not reach the listener, so levels keeps its single entry.
  ctx->sendStatus(QStringLiteral("late"), QStringLiteral("ERROR"));
  EXPECT_EQ(levels, std::vector<QString>{QStringLiteral("SUCCESS")});
  // The function is still a known one; it is the disposed context that refuses the call.
  EXPECT_THROW(ctx->call(QStringLiteral("twice"), {1}), std::logic_error);
}

TEST(FakeExtensionsTest, RecordsRequestsCallsAndStatusReports) {
  device::fake::FakeExtensions exts;
  auto ext = exts.add(QStringLiteral("com.example.media"));
  ext->answer(QStringLiteral("name"), QStringLiteral("Phone"));
  // A listed type is refused although the extension itself is there, which lets a test play a
  // failed opening.
  ext->refusedTypes.push_back(QStringLiteral("wrong"));

  EXPECT_EQ(exts.createContext(QStringLiteral("com.example.none"), QStringLiteral("t")), nullptr);
  EXPECT_EQ(exts.createContext(QStringLiteral("com.example.media"), QStringLiteral("wrong")), nullptr);
  auto ctx = exts.createContext(QStringLiteral("com.example.media"), QStringLiteral("media"));
  ASSERT_NE(ctx, nullptr);
  // Failed attempts are recorded too: index 0 is the unknown extension, 1 the refused type and 2
  // the context that opened.
  ASSERT_EQ(exts.requests.size(), 3u);
  EXPECT_FALSE(exts.requests[1].opened);
  EXPECT_TRUE(exts.requests[2].opened);

  // The answer is fixed by name, so the arguments do not affect it; they are only recorded.
  EXPECT_EQ(ctx->call(QStringLiteral("name"), {1, QStringLiteral("x")}).toString(), QStringLiteral("Phone"));
  EXPECT_THROW(ctx->call(QStringLiteral("nope")), device::ArgumentError);
  // The call to nope threw but was written down before that, so it counts as the second one.
  ASSERT_EQ(ext->calls.size(), 2u);
  EXPECT_EQ(ext->calls[0].args, (QVariantList{1, QStringLiteral("x")}));
  EXPECT_EQ(ext->calls[1].name, QStringLiteral("nope"));

  int statuses = 0;
  ctx->addEventListener(device::StatusEvent::STATUS, nullptr, "s", [&](core::Event&) { ++statuses; });
  // Sent from the extension's side, the status arrives at the listener on the open context.
  ext->sendStatus(QStringLiteral("c"), QStringLiteral("SUCCESS"));
  EXPECT_EQ(statuses, 1);
  EXPECT_EQ(ext->openContexts(), 1);
  // Disposing the context must be noticed by its extension, which lowers the number of open
  // contexts and raises disposeCount.
  ctx->dispose();
  EXPECT_EQ(ext->openContexts(), 0);
  EXPECT_EQ(ext->disposeCount, 1);
}

}  // namespace
