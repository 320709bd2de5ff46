/**
 * Raised by a native stream when the worker's run it reads for was stopped
 * (an edit made the run stale). It ends the processor call at once: the
 * parsers let it pass as they let any unchecked exception pass, and the call
 * reports nothing of it. It carries no stack trace, so raising it costs
 * nothing.
 */
final class TavrixStopped extends RuntimeException {
  private static final long serialVersionUID = 1L;

  TavrixStopped() { super("The run was stopped.", null, false, false); }
}
