// An error as the component is told it: its message, or `otherwise`.
export function reason (error, otherwise = "The call failed.")
{
   const text = error instanceof Error ? error.message : String(error ?? "");

   return text || otherwise;
}
