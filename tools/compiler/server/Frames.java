package mxmlcserver;

import java.io.EOFException;
import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.channels.SocketChannel;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

/**
 * The wire format shared with the C++ client, all integers big-endian:
 *   request  "MXC1", u32 count, then per argument u32 length + UTF-8 bytes
 *   reply    'S' when the compile starts, then i32 exit status,
 *            u32 length + stdout bytes, u32 length + stderr bytes
 * Raw channel I/O on purpose: the stream adapters of a SocketChannel share one
 * lock, so a read pending in the watcher would block the reply.
 */
final class Frames {
    static final byte STARTED = 'S';
    private static final byte[] MAGIC = {'M', 'X', 'C', '1'};
    private static final int MAX_ARGS = 1024;
    private static final int MAX_ARG_BYTES = 64 * 1024;

    private Frames() {}

    static List<String> readRequest(SocketChannel channel) throws IOException {
        ByteBuffer magic = readFully(channel, MAGIC.length);
        for (byte b : MAGIC) {
            if (magic.get() != b) throw new IOException("not a compile request");
        }
        int count = readFully(channel, 4).getInt();
        if (count < 0 || count > MAX_ARGS) throw new IOException("bad argument count " + count);
        List<String> args = new ArrayList<>(count);
        for (int i = 0; i < count; i++) {
            int length = readFully(channel, 4).getInt();
            if (length < 0 || length > MAX_ARG_BYTES) throw new IOException("bad argument length " + length);
            args.add(StandardCharsets.UTF_8.decode(readFully(channel, length)).toString());
        }
        return args;
    }

    static void writeStarted(SocketChannel channel) throws IOException {
        writeFully(channel, ByteBuffer.wrap(new byte[] {STARTED}));
    }

    static void writeResult(SocketChannel channel, int status, byte[] out, byte[] err) throws IOException {
        ByteBuffer reply = ByteBuffer.allocate(12 + out.length + err.length);
        reply.putInt(status).putInt(out.length).put(out).putInt(err.length).put(err).flip();
        writeFully(channel, reply);
    }

    private static ByteBuffer readFully(SocketChannel channel, int length) throws IOException {
        ByteBuffer buffer = ByteBuffer.allocate(length);
        while (buffer.hasRemaining()) {
            if (channel.read(buffer) < 0) throw new EOFException("client closed the connection");
        }
        return buffer.flip();
    }

    private static void writeFully(SocketChannel channel, ByteBuffer buffer) throws IOException {
        while (buffer.hasRemaining()) channel.write(buffer);
    }
}
