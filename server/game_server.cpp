/*
 * Assembles the server and runs its life cycle. One State object owns the rules, the store, the
 * rooms, both acceptors and the network thread; the constructor loads these and registers services
 * and routes without opening a port. Start binds the ports, queues the first accepts and then
 * launches the thread that runs the io_context. Stop closes the ports and connections on that
 * thread, lets the remaining work run out and joins it. Handlers keep plain references into State,
 * which stays at one heap address for as long as the GameServer lives.
 */
#include "server/game_server.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <future>
#include <optional>
#include <thread>

#include "server/account/auth_routes.h"
#include "server/account/merge_service.h"
#include "server/account/pass_routes.h"
#include "server/adverts/advert_routes.h"
#include "server/business/business_service.h"
#include "server/data_folder.h"
#include "server/desk/desk_room.h"
#include "server/desk/score_restore.h"
#include "server/endgame/chapter_unlock.h"
#include "server/endgame/daily_endgame_service.h"
#include "server/endgame/endgame_assets.h"
#include "server/features/empty_replies.h"
#include "server/features/feedback_service.h"
#include "server/items/flash_sales_service.h"
#include "server/items/item_rules.h"
#include "server/items/item_service.h"
#include "server/items/login_items.h"
#include "server/items/player_data_service.h"
#include "server/items/shop_service.h"
#include "server/net/connection_hub.h"
#include "server/net/http_session.h"
#include "server/net/presence_fan_out.h"
#include "server/net/server_context.h"
#include "server/net/server_log.h"
#include "server/net/ws_session.h"
#include "server/orders/order_routes.h"
#include "server/records/record_service.h"
#include "server/stall/stall_room.h"
#include "server/store/schema.h"
#include "server/store/store_writer.h"
#include "server/user/user_service.h"

namespace xq::server {
namespace {

namespace net = boost::asio;
using tcp = net::ip::tcp;
using boost::system::error_code;

DeskRoom::MonotonicMs DeskClock(const ServerOptions& options) {
  if (options.monotonicMs) return options.monotonicMs;
  // The epoch of steady_clock is arbitrary, so only the difference between two readings means
  // anything; in return, a change of the system's date cannot move it.
  return [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
}

}  // namespace

// Members are built in the order they are declared below, whatever the initialiser list says, and
// destroyed in reverse. So options precedes what is built from it, the folder lock is taken before
// the database in that folder is opened, and io exists before the rooms and acceptors that use it.
// Moving a declaration can hand a constructor a member that is not built yet.
struct GameServer::State {
  explicit State(ServerOptions opts)
      : options(std::move(opts)),
        clock(options.wallClock ? options.wallClock : SystemWallClock()),
        lock(options.dataFolder),
        items(LoadItemRules(options.assetsFolder, options.settings)),
        packaged(PackagedData::Load(options.assetsFolder / "Data.json")),
        business(BusinessRules::FromPackagedData(packaged)),
        store(std::make_unique<Database>(options.dataFolder / "xqserver.db", ServerMigrations())),
        context{services, routes, options.settings, hub},
        desks(hub, store, io.get_executor(),
              DeskRules::FromPackagedData(options.assetsFolder / "Data.json"), items,
              options.settings, DeskClock(options)),
        stalls(hub, store, io.get_executor(), StallRules::FromPackagedData(packaged), items, clock,
               desks) {}

  // Takes one connection, then asks for the next from inside the handler. The calls do not pile up
  // on the stack, because async_accept returns before its handler runs. The loop ends when a
  // handler finds the acceptor closed.
  template <class Session>
  void Accept(tcp::acceptor& acceptor) {
    acceptor.async_accept([this, &acceptor](error_code ec, tcp::socket socket) {
      if (!acceptor.is_open()) return;
      if (!ec) {
        std::make_shared<Session>(std::move(socket), context)->Start();
        return Accept<Session>(acceptor);
      }
      // Out of descriptors, most likely: wait a little rather than spin on the error.
      LogError("accept failed: " + ec.message());
      auto pause = std::make_shared<net::steady_timer>(io, std::chrono::milliseconds(100));
      // The handler holds its own copy of `pause`; without it the timer would be destroyed on
      // return, which cancels the wait.
      pause->async_wait([this, &acceptor, pause](error_code) {
        if (acceptor.is_open()) Accept<Session>(acceptor);
      });
    });
  }

  // Returns the port read back from the socket, because a requested 0 becomes a real number only
  // at bind. These overloads throw on failure, so a port in use surfaces as an exception from
  // Start.
  uint16_t Listen(tcp::acceptor& acceptor, uint16_t port) {
    const tcp::endpoint endpoint(net::ip::make_address(options.host), port);
    acceptor.open(endpoint.protocol());
    // Has to be set before bind to have an effect on it.
    acceptor.set_option(net::socket_base::reuse_address(true));
    acceptor.bind(endpoint);
    acceptor.listen();
    return acceptor.local_endpoint().port();
  }

  ServerOptions options;
  WallClock clock;
  DataFolderLock lock;
  ItemRules items;
  PackagedData packaged;
  BusinessRules business;
  xq::server::Services services;
  HttpRoutes routes;
  ConnectionHub hub;
  // Declared after what the jobs' answers reach, so that it drains first on destruction.
  net::io_context io;
  StoreWriter store;
  ServerContext context;
  DeskRoom desks;
  StallRoom stalls;
  PresenceFanOut presence;
  tcp::acceptor wsAcceptor{io};
  tcp::acceptor httpAcceptor{io};
  uint16_t wsPort = 0;
  uint16_t httpPort = 0;
  // Keeps io.run() from returning when nothing is pending; Start sets it before the thread exists
  // and Stop drops it.
  std::optional<net::executor_work_guard<net::io_context::executor_type>> work;
  std::thread thread;
};

GameServer::GameServer(ServerOptions options)
    : state_(std::make_unique<State>(std::move(options))) {
  State& s = *state_;
  // The callback extends the login result in three steps, all on the database it is handed, so
  // they add to the same `result` object.
  AddUserService(s.services, s.store, s.options.settings.kavoAppId,
                 [&s](Database& db, int64_t player, const JObjectPtr& result) {
                   AddLoginItems(db, s.items, player, result);
                   AddLoginBusiness(db, s.options.settings, player, s.clock(), result);
                   AddLoginRestores(db, player, result);
                 });
  AddItemService(s.services, s.store, s.items);
  AddPlayerDataService(s.services, s.store, s.items);
  AddBusinessService(s.services, s.store, s.items, s.business,
                     {s.clock, [&s](int64_t player) { return s.hub.IsOnline(player); },
                      [&s](int64_t player) { return s.desks.DeskOf(player); }});
  AddChapterUnlock(s.services, s.store, s.items, LoadChapterLevels(s.options.assetsFolder));
  AddDailyEndGameService(s.services, s.store, s.items, s.clock,
                         LoadDailyPuzzles(s.options.assetsFolder));
  AddRecordService(s.services, s.store, s.items);
  AddShopService(s.services, s.store, s.items, s.clock);
  AddFlashSalesService(s.services, s.store, s.items, s.clock);
  AddEmptyReplies(s.services);
  AddMergeService(s.services, s.store, s.items);
  AddFeedbackService(s.services, s.store, s.items, s.clock);
  s.desks.AddHandlers(s.services);
  s.stalls.AddHandlers(s.services);
  s.presence.Add(&s.desks);
  s.presence.Add(&s.stalls);
  s.hub.SetPresence(&s.presence);
  // The port is read at each call rather than copied here, since httpPort is still 0 until Start
  // has bound it.
  AddOrderRoutes(s.routes, s.store, [state = state_.get()] { return state->httpPort; });
  AddPassRoutes(s.routes, s.store, s.options.settings, s.clock);
  AddAuthRoutes(s.routes, s.store, s.options.settings, s.clock);
  AddAdvertRoutes(
      s.routes, s.store,
      std::make_shared<const AdvertCatalogue>(AdvertCatalogue::Load(s.options.advertsFolder)),
      [state = state_.get()] { return state->httpPort; });
}

GameServer::~GameServer() {
  Stop();
}

Services& GameServer::Services() {
  return state_->services;
}

HttpRoutes& GameServer::Routes() {
  return state_->routes;
}

void GameServer::Start() {
  State& s = *state_;
  if (s.thread.joinable()) return;
  s.wsPort = s.Listen(s.wsAcceptor, s.options.wsPort);
  s.httpPort = s.Listen(s.httpAcceptor, s.options.httpPort);
  s.Accept<WsSession>(s.wsAcceptor);
  s.Accept<HttpSession>(s.httpAcceptor);
  s.desks.StartTicking();
  s.work.emplace(s.io.get_executor());
  s.thread = std::thread([&s] {
    // A normal return from run() means the work is gone or io was stopped, and ends the thread. An
    // exception thrown by a handler also leaves run(), so it is logged and run() is entered again;
    // otherwise one failing handler would end service for every connection.
    for (;;) {
      try {
        s.io.run();
        return;
      } catch (const std::exception& e) {
        LogError(std::string("network thread: ") + e.what());
      }
    }
  });
  LogInfo("listening on ws://" + s.options.host + ":" + std::to_string(s.wsPort) + " and http://" +
          s.options.host + ":" + std::to_string(s.httpPort));
}

uint16_t GameServer::WsPort() const {
  return state_->wsPort;
}

uint16_t GameServer::HttpPort() const {
  return state_->httpPort;
}

// Must not be called on the network thread: it waits for a handler that only that thread can run,
// and then joins it.
void GameServer::Stop() {
  State& s = *state_;
  if (!s.thread.joinable()) return;
  std::promise<void> closed;
  // Posted so that the acceptors, desks and hub are touched on the network thread, not in parallel
  // with its handlers.
  net::post(s.io, [&s, &closed] {
    error_code ignored;
    s.wsAcceptor.close(ignored);
    s.httpAcceptor.close(ignored);
    s.desks.StopTicking();
    s.hub.ShutdownAll();
    closed.set_value();
  });
  closed.get_future().wait();
  // With the guard gone, run() returns once the last handler is done, and that is what makes
  // stopped() true below.
  s.work.reset();
  // Shut connections finish at once; the bound only guards against a stuck operation.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!s.io.stopped() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // If the deadline passed first, this drops the handlers still pending, so that join does not
  // wait for them.
  s.io.stop();
  s.thread.join();
}

}  // namespace xq::server
