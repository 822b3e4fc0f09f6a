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
 * other users are closed unread all the same.
 */
public final class CompileServer {
    private static final long DEFAULT_IDLE_SECONDS = 300;
    /** Compiles swap System.out for their own; the log keeps the server's. */
    private static final PrintStream LOG = System.out;

    private final Path socket;
    private final UserPrincipal owner;
    private final ServerSocketChannel listener;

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
                if (selector.select(idleMillis) == 0) {
                    log("idle for " + idleMillis / 1000 + " s, exiting");
                    stop(0);
                }
                selector.selectedKeys().clear();
                SocketChannel client = listener.accept();
                if (client != null) serve(client);
            }
        }
    }

    private void serve(SocketChannel client) {
        CompileSession session = new CompileSession(client, () -> {
            // The compiler thread cannot be stopped safely: end the whole
            // server, and the next compile starts a fresh one.
            log("client left during its compile, exiting");
            stop(3);
        }, CompileServer::log);
        try (client) {
            if (!fromOwner(client)) {
                log("refused a connection of another user");
                return;
            }
            session.serve();
        } catch (IOException e) {
            log("connection failed: " + e.getMessage());
        }
        if (session.compilerStateSuspect()) {
            log("the compiler threw; exiting so the next compile gets a fresh one");
            stop(4);
        }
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
