#pragma once

#include <QRectF>
#include <QString>
#include <QUrl>
#include <memory>
#include <string>

#include "core/EventDispatcher.h"

namespace device {

// A notice of an embedded web view about its address.
class WebViewEvent : public core::Event {
 public:
  // The view is about to go to location (a tapped link, a redirect, the first address);
  // preventDefault() keeps it where it is.
  static inline const std::string LOCATION_CHANGING = "locationChanging";
  // The view now shows location (after redirects).
  static inline const std::string LOCATION_CHANGE = "locationChange";
  // The person closed the view (its close control or the back key); nothing follows.
  static inline const std::string CLOSED = "webViewClosed";

  WebViewEvent(std::string type, QUrl where) : core::Event(std::move(type), false), location(std::move(where)) {}
  CORE_EVENT_CLONE(WebViewEvent)

  QUrl location;
};

// An embedded web view over the native stage.
// - open() shows the view at viewport (native stage coordinates) with focus and goes to url:
//   LOCATION_CHANGING, then, unless cancelled, LOCATION_CHANGE once the page is there.
//   Every later move (a tapped link, a redirect) is announced the same way.
// - Notices come on later turns of the loop, never inside open().
// - close() takes the view away; no notice follows it. A view the person closes sends CLOSED.
// - The view holds no cookies or credentials of its own between views.
class WebView : public core::EventDispatcher {
 public:
  virtual void open(const QUrl& url, const QRectF& viewport) = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  // The address shown (empty before the first page).
  virtual QUrl location() const = 0;
};

// Makes web views.
class WebViewKit {
 public:
  virtual ~WebViewKit() = default;
  // False when the platform has no embedded web view.
  virtual bool isSupported() const = 0;
  virtual std::shared_ptr<WebView> create() = 0;
};

}  // namespace device
