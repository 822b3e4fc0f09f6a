package mxmlcserver;

import java.io.IOException;
import java.io.PrintStream;
import java.net.StandardProtocolFamily;
import java.net.UnixDomainSocketAddress;
import java.nio.channels.SelectionKey;
import java.nio.channels.Selector;
import java.nio.channels.ServerSocketChannel;
import java.nio.channels.SocketChannel;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.UserPrincipal;
import java.time.Instant;
import java.util.List;
import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.ScheduledFuture;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.locks.ReentrantLock;
import jdk.net.ExtendedSocketOptions;
import jdk.net.UnixDomainPrincipal;

/**
 * Keeps the SWF compiler loaded for one user and runs their compiles one at a
 * time on a Unix domain socket.
 *
 *   java -cp ... mxmlcserver.CompileServer SOCKET
 *
 * MXMLC_SERVER_IDLE_SECONDS (default 300) ends it after that long without a
 * compile. The socket's folder must be private to the user; connections of
 * other users are closed unread all the same. Each connection's request is
 * read on a thread of its own, so one that sends nothing, or half a request,
 * holds up no other client.
 */
public final class CompileServer {
    private static final long DEFAULT_IDLE_SECONDS = 300;
    /** A client sends its whole request at once; a connection that has not by then is closed. */
    static final long REQUEST_SECONDS = 5;
    /** Connections being read or waiting for their compile; one more is closed at once. */
    static final int MAX_CONNECTIONS = 16;
    /** Compiles swap System.out for their own; the log keeps the server's. */
    private static final PrintStream LOG = System.out;

    private final Path socket;
    private final UserPrincipal owner;
    private final ServerSocketChannel listener;
    private final AtomicInteger connections = new AtomicInteger();
    private volatile long lastUsedNanos = System.nanoTime();
    /** Fair, so compiles run in the order their requests came. */
    private final ReentrantLock compiling = new ReentrantLock(true);
    /** Set, under the lock, once the compiler threw: this JVM compiles nothing more. */
    private boolean compilerSuspect;
    private final ScheduledExecutorService requestDeadlines = Executors.newSingleThreadScheduledExecutor(task -> {
        Thread thread = new Thread(task, "request-deadlines");
        thread.setDaemon(true);
        return thread;
    });

    private CompileServer(Path socket) throws IOException {
        this.socket = socket;
        this.listener = ServerSocketChannel.open(StandardProtocolFamily.UNIX);
        listener.bind(UnixDomainSocketAddress.of(socket));
        this.owner = Files.getOwner(socket);
    }

    public static void main(String[] args) throws IOException {
        if (args.length != 1) {
            System.err.println("usage: CompileServer SOCKET");
            System.exit(2);
        }
        CompileServer server = new CompileServer(Path.of(args[0]));
        log("listening on " + args[0] + ", pid " + ProcessHandle.current().pid());
        server.run(idleMillis());
    }

    private static long idleMillis() {
        String setting = System.getenv("MXMLC_SERVER_IDLE_SECONDS");
        long seconds = DEFAULT_IDLE_SECONDS;
        if (setting != null && setting.matches("[0-9]{1,9}") && Long.parseLong(setting) > 0) {
            seconds = Long.parseLong(setting);
        }
        return seconds * 1000;
    }

    private void run(long idleMillis) throws IOException {
        listener.configureBlocking(false);
        try (Selector selector = Selector.open()) {
            listener.register(selector, SelectionKey.OP_ACCEPT);
            for (;;) {
                long left = idleMillis - TimeUnit.NANOSECONDS.toMillis(System.nanoTime() - lastUsedNanos);
                if (left <= 0 && connections.get() == 0) {
                    log("idle for " + idleMillis / 1000 + " s, exiting");
                    stop(0);
                }
                selector.select(left > 0 ? left : idleMillis);
                selector.selectedKeys().clear();
                SocketChannel client = listener.accept();
                if (client != null) admit(client);
            }
        }
    }

    private void admit(SocketChannel client) {
        try {
            if (!fromOwner(client)) {
                log("refused a connection of another user");
                client.close();
                return;
            }
            if (connections.incrementAndGet() > MAX_CONNECTIONS) {
                connections.decrementAndGet();
                log("closed a connection past " + MAX_CONNECTIONS + " open ones");
                client.close();
                return;
            }
        } catch (IOException e) {
            log("connection failed: " + e.getMessage());
            return;
        }
        Thread thread = new Thread(() -> {
            try {
                serve(client);
            } finally {
                lastUsedNanos = System.nanoTime();
                connections.decrementAndGet();
            }
        }, "client");
        thread.setDaemon(true);
        thread.start();
    }

    private void serve(SocketChannel client) {
        CompileSession session = new CompileSession(client, () -> {
            // The compiler thread cannot be stopped safely: end the whole
            // server, and the next compile starts a fresh one.
            log("client left during its compile, exiting");
            stop(3);
        }, CompileServer::log);
        try (client) {
            List<String> args = readRequest(client);
            if (args == null) return;
            compiling.lock();
            try {
                // A compile that waited behind one that threw is closed before
                // it starts: its client retries with a fresh server, where it
                // gives what a cold compile gives.
                if (compilerSuspect) return;
                session.serve(args);
                compilerSuspect = session.compilerStateSuspect();
            } finally {
                compiling.unlock();
            }
        } catch (IOException e) {
            log("connection failed: " + e.getMessage());
        }
        if (session.compilerStateSuspect()) {
            log("the compiler threw; exiting so the next compile gets a fresh one");
            stop(4);
        }
    }

    /** The compiler's command line for the client's request; null when the request was refused. */
    private List<String> readRequest(SocketChannel client) throws IOException {
        ScheduledFuture<?> deadline = requestDeadlines.schedule(() -> {
            try {
                client.close();
            } catch (IOException ignored) {
                // Closing is all that was wanted; a failure leaves nothing to undo.
            }
        }, REQUEST_SECONDS, TimeUnit.SECONDS);
        try {
            List<String> args = CompileArguments.compilerCommandLine(Frames.readRequest(client));
            if (deadline.cancel(false)) return args;
        } catch (Frames.BadRequest refused) {
            if (deadline.cancel(false)) {
                log("refused a request: " + refused.getMessage());
                Frames.writeRefused(client, refused.getMessage());
                return null;
            }
        } catch (IOException e) {
            if (deadline.cancel(false)) throw e;
        }
        log("closed a connection that sent no whole request within " + REQUEST_SECONDS + " s");
        return null;
    }

    private boolean fromOwner(SocketChannel client) throws IOException {
        UnixDomainPrincipal peer = client.getOption(ExtendedSocketOptions.SO_PEERCRED);
        return peer.user().equals(owner);
    }

    // The socket goes first, while the listener still holds it, so no client
    // takes it for a crashed server's and replaces it before it is removed.
    private void stop(int status) {
        try {
            Files.deleteIfExists(socket);
        } catch (IOException e) {
            log("cannot remove " + socket + ": " + e.getMessage());
        }
        Runtime.getRuntime().halt(status);
    }

    private static synchronized void log(String message) {
        LOG.println(Instant.now() + " " + message);
        LOG.flush();
    }
}
