/*
 * Answers the browsers' requests out of the page store. RegisterWebVisuPages ties each address
 * prefix to a handler; the index page's script then drives the rest, polling the JSON list and
 * fetching a picture when its serial differs from the one it has. A handler first turns away
 * methods other than GET, then either fills headers, body and code through Answer or returns with
 * the headers empty. Slots are read under the store's Lock, while the slow PNG encoding runs
 * outside it, so a picture may be replaced in the meantime.
 */
#include "webvisu/uWebVisuPages.h"

#include <charconv>

#include "webvisu/uLCLGUIServer.h"

namespace {

// The browser's page. The pictures lie in one box: page 0 at its origin,
// every instrument at its place over it; the script asks "/pages" every
// refresh interval, reloads what changed and shows "paused" while the
// program does not answer. A new run of the server (another "start")
// numbers its pages and serials anew: the box is then built again, and every
// picture is asked for under an address of that run, since a browser reuses
// a picture it has shown by its address whatever the cache headers say.
constexpr char IndexHtml[] = R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Lumatra</title>
<link rel="icon" type="image/png" href="/favicon.ico">
<style>
body{margin:0;background:#fff}
#sheet{position:relative}
#sheet img{position:absolute;display:none}
#paused{position:fixed;left:10px;top:10px;display:none;z-index:100000}
</style></head>
<body><div id="sheet"></div><img id="paused" src="/paused.png" alt="paused">
<script>
var refresh=@REFRESH@, timeout=@TIMEOUT@, run=null, serials={};
function paused(on){document.getElementById('paused').style.display=on?'block':'none';}
function show(d){
  var sheet=document.getElementById('sheet');
  if(d.start!==run){run=d.start;serials={};sheet.textContent='';}
  d.pages.forEach(function(p){
    var id='p'+p.number, img=document.getElementById(id);
    if(!img){img=document.createElement('img');img.id=id;img.style.zIndex=p.number;sheet.appendChild(img);}
    if(p.number===0){sheet.style.width=p.width+'px';sheet.style.height=p.height+'px';}
    img.style.left=p.x+'px';img.style.top=p.y+'px';
    img.style.display=(p.visible&&p.width>0&&p.height>0)?'block':'none';
    if(serials[id]!==p.serial){serials[id]=p.serial;img.src='/page/'+p.number+'.png?v='+run+'-'+p.serial;}
  });
}
function poll(){
  var ctl=window.AbortController?new AbortController():null;
  var timer=setTimeout(function(){if(ctl)ctl.abort();},timeout);
  fetch('/pages',{cache:'no-store',signal:ctl?ctl.signal:undefined})
    .then(function(r){if(!r.ok)throw new Error(r.status);return r.json();})
    .then(function(d){clearTimeout(timer);paused(false);refresh=d.refresh;timeout=d.ajaxTimeout;show(d);})
    .catch(function(){clearTimeout(timer);paused(true);})
    .then(function(){setTimeout(poll,refresh);});
}
poll();
</script></body></html>
)HTML";

// Replaces the first occurrence only, which is enough because each placeholder stands once in
// IndexHtml. A text without the placeholder stays as it is.
void Replace(std::string& Text, const std::string& What, const std::string& With) {
  const std::size_t At = Text.find(What);
  if (At != std::string::npos) Text.replace(At, What.size(), With);
}

// Only reading is served.
bool Readable(const std::string& Method, std::vector<std::string>& Headers, int& ResultCode) {
  if (Method == "GET") return true;
  // HEAD and POST end here too. Callers return at once on false, so Body stays as it came.
  Headers.clear();
  ResultCode = 501;
  return false;
}

// Headers is assigned as a whole, so whatever the caller had in it is gone. With "no-cache" a
// browser may keep the answer but has to ask again before using it.
void Answer(std::vector<std::string>& Headers, std::string& Body, int& ResultCode, const char* Type,
            std::string Content) {
  Headers = {std::string("Content-type: ") + Type, "Cache-Control: no-cache"};
  Body = std::move(Content);
  ResultCode = 200;
}

void ServeIndex(const std::string& Method, const std::string&, std::vector<std::string>& Headers, THttpConnectionData*,
                const std::string&, std::string& Body, int& ResultCode) {
  if (!Readable(Method, Headers, ResultCode)) return;
  // A copy for each request, since the placeholders take the timing of this moment. The script
  // later adopts refresh and ajaxTimeout from every "/pages" answer, so a page already open
  // follows a change without being reloaded. The fallbacks 500 and 4000 equal the defaults of
  // TServerTiming.
  std::string Page = IndexHtml;
  Replace(Page, "@REFRESH@", std::to_string(ServerTiming ? ServerTiming->Refresh.load() : 500));
  Replace(Page, "@TIMEOUT@", std::to_string(ServerTiming ? ServerTiming->AjaxTimeout.load() : 4000));
  Answer(Headers, Body, ResultCode, "text/html; charset=utf-8", std::move(Page));
}

void ServePages(const std::string& Method, const std::string& URI, std::vector<std::string>& Headers,
                THttpConnectionData*, const std::string&, std::string& Body, int& ResultCode) {
  if (!Readable(Method, Headers, ResultCode)) return;
  // "/pages" and "/pages?..." only; "/pagesX" is nobody's.
  if (URI.size() > 6 && URI[6] != '?') {
    // ResultCode is left as the caller set it; Readable has changed nothing for a GET.
    Headers.clear();
    return;
  }
  Answer(Headers, Body, ResultCode, "application/json", PagesJson());
}

// N of "/page/N.png" (a query after it is ignored); -1 when the URI is no such.
int PageNumber(const std::string& URI) {
  // The URI must be at least as long as Head, or substr throws; being registered under that very
  // prefix ensures it. For "/page/12.png?v=5-3" from_chars reads 12 and stops at ".png?v=5-3",
  // whose first five characters fit, so the result is 12. "/page/12.pngx" fails on the tail and
  // "/page/.png" on the missing digits.
  constexpr std::string_view Head = "/page/";
  const std::string_view Rest = std::string_view(URI).substr(Head.size());
  int N = -1;
  // A number too large for int comes back as an error, not as a wrapped value. A minus sign is
  // accepted by from_chars, hence the separate test for N < 0.
  const auto [End, Error] = std::from_chars(Rest.data(), Rest.data() + Rest.size(), N);
  if (Error != std::errc() || N < 0) return -1;
  const std::string_view Tail(End, std::size_t(Rest.data() + Rest.size() - End));
  if (Tail != ".png" && Tail.substr(0, 5) != ".png?") return -1;
  return N;
}

// Works in three steps: take the PNG or the raw picture from the slot under the lock, encode
// without it if needed, then store the PNG for later requests. Holding the lock while encoding
// would make the GUI thread wait in SetImage and other connections wait for their pages.
void ServePicture(const std::string& Method, const std::string& URI, std::vector<std::string>& Headers,
                  THttpConnectionData* Data, const std::string&, std::string& Body, int& ResultCode) {
  if (!Readable(Method, Headers, ResultCode)) return;
  Headers.clear();
  const int N = PageNumber(URI);
  if (!GUIServer || N < 0) return;
  TServerData& Store = GUIServer->Store;
  if (N >= Store.PageCount()) return;
  // The reference outlives the lock below; that holds because the slots are resized only while the
  // server is stopped.
  TElementData& Slot = *Store.Slots[std::size_t(N)];
  QImage Image;
  QByteArray Png;
  uint32_t Serial = 0;
  {
    std::lock_guard<std::mutex> Guard(Store.Lock);
    // Read under the same lock as the picture, so it names exactly the picture that is encoded
    // below.
    Serial = Slot.Serial;
    // The serials alone do not suffice: both start at 0, so a slot that never had a picture would
    // seem to have a current PNG.
    if (!Slot.Png.isEmpty() && Slot.PngSerial == Serial)
      Png = Slot.Png;
    else
      Image = Slot.Image;
  }
  if (Png.isEmpty()) {
    // Nothing rendered yet, or SetImage was last given an empty picture.
    if (Image.isNull()) return;
    // Encoded outside the lock; the first request after a change keeps it.
    Png = EncodePng(Image);
    std::lock_guard<std::mutex> Guard(Store.Lock);
    // SetImage may have run during the encoding. If serial 7 was encoded and the slot is now at 8,
    // this browser still gets picture 7, but it is not stored, as it could displace a PNG of 8
    // that another connection has already put there.
    if (Slot.Serial == Serial) {
      Slot.Png = Png;
      Slot.PngSerial = Serial;
    }
  }
  // The cast gives null for a missing record or one of another type; the picture is sent all the
  // same. PageChanged got its size when the connection was added, so N is checked against it as
  // well.
  if (auto* Client = dynamic_cast<TClientThreadData*>(Data); Client && std::size_t(N) < Client->PageChanged.size())
    Client->PageChanged[std::size_t(N)].store(false);
  Answer(Headers, Body, ResultCode, "image/png", Png.toStdString());
}

// Takes the function and not the picture, so a refused method never asks for it. The favicon goes
// out as PNG despite its ".ico" address, matching the type named in the index page's link.
void ServeFixed(const QByteArray& (*Picture)(), const std::string& Method, std::vector<std::string>& Headers,
                std::string& Body, int& ResultCode) {
  if (!Readable(Method, Headers, ResultCode)) return;
  Answer(Headers, Body, ResultCode, "image/png", Picture().toStdString());
}

}  // namespace

std::string PagesJson() {
  // Holds only numbers and booleans, so nothing needs escaping. The start stamp, about 1.7e15 at
  // present, lies below 2^53 and therefore reaches the script's numbers exactly, which matters as
  // it is compared and put into picture addresses.
  std::string Json = "{\"refresh\":" + std::to_string(ServerTiming ? ServerTiming->Refresh.load() : 500) +
                     ",\"ajaxTimeout\":" + std::to_string(ServerTiming ? ServerTiming->AjaxTimeout.load() : 4000) +
                     ",\"start\":" + std::to_string(ServerTiming ? ServerTiming->StartStamp.load() : 0) +
                     ",\"pages\":[";
  // Without a server the list stays empty, and the answer is still valid JSON.
  if (GUIServer) {
    TServerData& Store = GUIServer->Store;
    // One hold for the whole list keeps each page's size and serial in step with each other. The
    // mutex is not recursive, so a caller must not hold it already.
    std::lock_guard<std::mutex> Guard(Store.Lock);
    for (int I = 0; I < Store.PageCount(); ++I) {
      const TElementData& S = *Store.Slots[std::size_t(I)];
      if (I > 0) Json += ',';
      Json += "{\"number\":" + std::to_string(I) + ",\"x\":" + std::to_string(S.X) + ",\"y\":" + std::to_string(S.Y) +
              ",\"width\":" + std::to_string(S.Width) + ",\"height\":" + std::to_string(S.Height) +
              ",\"visible\":" + (S.Visible ? "true" : "false") + ",\"serial\":" + std::to_string(S.Serial) + "}";
    }
  }
  Json += "]}";
  return Json;
}

void RegisterWebVisuPages() {
  // Makes a repeated call harmless to the list's length, but also drops handlers that others added
  // before.
  RequestHandlers.clear();
  // "/pages" before "/page/": the first prefix that fits wins.
  RequestHandlers.push_back({ServePages, "/pages"});
  RequestHandlers.push_back({ServePicture, "/page/"});
  // The lambdas fit ServeFixed to the common handler signature and choose the built-in picture;
  // they capture nothing.
  RequestHandlers.push_back({[](const std::string& Method, const std::string&, std::vector<std::string>& Headers,
                                THttpConnectionData*, const std::string&, std::string& Body,
                                int& ResultCode) { ServeFixed(&FaviconPng, Method, Headers, Body, ResultCode); },
                             "/favicon.ico"});
  RequestHandlers.push_back({[](const std::string& Method, const std::string&, std::vector<std::string>& Headers,
                                THttpConnectionData*, const std::string&, std::string& Body,
                                int& ResultCode) { ServeFixed(&PausedPng, Method, Headers, Body, ResultCode); },
                             "/paused.png"});
  // Kept out of the list because "/" is a prefix of every address. ServeIndex does not look at the
  // URI, so whatever is passed to it gets the index page.
  DefaultRequestHandler = TRequestHandler{ServeIndex, "/"};
}
