package mxmlcserver;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.PrintStream;
import java.nio.ByteBuffer;
import java.nio.channels.SocketChannel;
import java.nio.charset.StandardCharsets;
import java.util.List;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.function.Consumer;
import org.apache.royale.compiler.clients.MXMLC;

/** One client's compile: its own stdout and stderr, its exit status, and no life beyond the client's. */
final class CompileSession {
    /** What a cold JVM exits with when the compiler throws out of main. */
    private static final int UNCAUGHT_STATUS = 1;

    private final SocketChannel channel;
    private final Runnable onClientLost;
    private final Consumer<String> log;
    private final AtomicBoolean finished = new AtomicBoolean();
    private boolean compilerStateSuspect;

    CompileSession(SocketChannel channel, Runnable onClientLost, Consumer<String> log) {
        this.channel = channel;
        this.onClientLost = onClientLost;
        this.log = log;
    }

    /** True when the compiler failed in a way that may have left it unfit for another compile. */
    boolean compilerStateSuspect() {
        return compilerStateSuspect;
    }

    /** Runs the compiler with ARGS and answers with its result. */
    void serve(List<String> args) throws IOException {
        Frames.writeStarted(channel);
        log.accept("compile started");
        watchClient();

        ByteArrayOutputStream out = new ByteArrayOutputStream();
        ByteArrayOutputStream err = new ByteArrayOutputStream();
        int status = compile(args.toArray(new String[0]), out, err);
        finished.set(true);
        log.accept("compile ended with status " + status);
        Frames.writeResult(channel, status, out.toByteArray(), err.toByteArray());
    }

    private int compile(String[] args, ByteArrayOutputStream out, ByteArrayOutputStream err) {
        PrintStream savedOut = System.out;
        PrintStream savedErr = System.err;
        PrintStream compileOut = new PrintStream(out, true, StandardCharsets.UTF_8);
        PrintStream compileErr = new PrintStream(err, true, StandardCharsets.UTF_8);
        System.setOut(compileOut);
        System.setErr(compileErr);
        try {
            return MXMLC.staticMainNoExit(args);
        } catch (Throwable thrown) {
            compilerStateSuspect = true;
            compileErr.print("Exception in thread \"main\" ");
            thrown.printStackTrace(compileErr);
            return UNCAUGHT_STATUS;
        } finally {
            compileOut.flush();
            compileErr.flush();
            System.setOut(savedOut);
            System.setErr(savedErr);
        }
    }

    // The client sends nothing after its request, so any end of its side
    // means it is gone: killed, or past its time bound.
    private void watchClient() {
        Thread watcher = new Thread(() -> {
            try {
                channel.read(ByteBuffer.allocate(1));
            } catch (IOException ignored) {
                // A broken connection is a lost client as much as a closed one.
            }
            if (!finished.get()) onClientLost.run();
        }, "client-watcher");
        watcher.setDaemon(true);
        watcher.start();
    }
}
