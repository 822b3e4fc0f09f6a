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
 *            u32 length + stdout bytes, u32 length + stderr bytes;
 *            or 'R' when the request is refused, then u32 length + the reason
 * Raw channel I/O on purpose: the stream adapters of a SocketChannel share one
 * lock, so a read pending in the watcher would block the reply.
 */
final class Frames {
    static final byte STARTED = 'S';
    static final byte REFUSED = 'R';
    private static final byte[] MAGIC = {'M', 'X', 'C', '1'};
    /** A request names a source and a target player; a few more are read only to say why they are refused. */
    static final int MAX_ARGS = 8;
    /** The longest path the system takes. */
    static final int MAX_ARG_BYTES = 4096;

    /** A request the server does not take; the message tells the client why. */
    static final class BadRequest extends IOException {
        private static final long serialVersionUID = 1L;

        BadRequest(String reason) {
            super(reason);
        }
    }

    private Frames() {}

    static List<String> readRequest(SocketChannel channel) throws IOException {
        ByteBuffer magic = readFully(channel, MAGIC.length);
        for (byte b : MAGIC) {
            if (magic.get() != b) throw new BadRequest("not a compile request");
        }
        int count = readFully(channel, 4).getInt();
        if (count < 0 || count > MAX_ARGS) {
            throw new BadRequest("a request holds at most " + MAX_ARGS + " arguments, not " + Integer.toUnsignedString(count));
        }
        List<String> args = new ArrayList<>(count);
        for (int i = 0; i < count; i++) {
            int length = readFully(channel, 4).getInt();
            if (length < 0 || length > MAX_ARG_BYTES) {
                throw new BadRequest("an argument is at most " + MAX_ARG_BYTES + " bytes, not " + Integer.toUnsignedString(length));
            }
            args.add(StandardCharsets.UTF_8.decode(readFully(channel, length)).toString());
        }
        return args;
    }

    static void writeStarted(SocketChannel channel) throws IOException {
        writeFully(channel, ByteBuffer.wrap(new byte[] {STARTED}));
    }

    static void writeRefused(SocketChannel channel, String reason) throws IOException {
        byte[] text = reason.getBytes(StandardCharsets.UTF_8);
        ByteBuffer reply = ByteBuffer.allocate(5 + text.length);
        reply.put(REFUSED).putInt(text.length).put(text).flip();
        writeFully(channel, reply);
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
